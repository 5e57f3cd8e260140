// Catalogue of composite renderings: amounts, date and time, keyed scan entries,
// destinations, eight-column lists, selector fields and labelled rows.
#pragma once

#include "formatters/renderings.h"

namespace kds {

// Amounts, date and time (amounts_dates_times.cpp).
uint8_t render_amount(run_state &rs, const table_read &read);  // 12 characters in the format of table 72
uint8_t render_date(run_state &rs, const table_read &read);    // day.month.year in the order of table 9
uint8_t render_time(run_state &rs, const table_read &read);    // hh:mm:ss

// The elements of a date of table 11 (day, month, year) and of a time of table 15
// (hours, minutes, seconds); the low byte of each is the part.
inline constexpr unsigned date_elements[3] = {0, 1, 2};
inline constexpr unsigned time_elements[3] = {1, 2, 3};

// Keyed entries of the station scan (keyed_entries.cpp).
uint8_t render_keyed_digits(run_state &rs, const table_read &read);  // digit string in 39 columns
uint8_t render_keyed_name(run_state &rs, const table_read &read);    // entry number and name

// Values that read a second table (linked_records.cpp).
uint8_t render_eight_columns(run_state &rs, const table_read &read);    // eight entries of table 57
uint8_t render_prefixed_number(run_state &rs, const table_read &read);  // prefix of table 96, then the number

// Fields chosen by a selector (selected_fields.cpp).
uint8_t render_selected_field(run_state &rs, const table_read &read);  // by idx2: 120, 121, 169
uint8_t render_station_or_digits(run_state &rs, const table_read &read);  // by element 17
uint8_t render_number_or_name(run_state &rs, const table_read &read);     // by idx1
uint8_t render_three_fields(run_state &rs, const table_read &read);       // digit, kind text, character

// Numbered rows with a label (labelled_rows.cpp).
uint8_t render_numbered_row(run_state &rs, const table_read &read);

// Widths of the renderings whose width depends on the table or the selector.
uint8_t selected_field_width(uint16_t table, uint16_t idx1, uint16_t idx2);  // by the choices of idx2
uint8_t number_or_name_width(uint16_t table, uint16_t idx1, uint16_t idx2);  // two digits for idx1 0
uint8_t numbered_row_width(uint16_t table, uint16_t idx1, uint16_t idx2);    // 669: label, number, two columns

// Renderings of this catalogue, the tables each serves, the columns each writes whenever
// it writes anything (none where that varies), and how their records are read where that
// is not by the indexes.
inline constexpr rendering_group composite_renderings[] = {
    // render                    tables                columns               record
    {render_eight_columns,       {4, 78},              fixed_columns<32>},   // 8 x (two digits and two spaces)
    {render_amount,              {8, 74},              fixed_columns<12>,    record_read::amount},
    {render_date,                {11},                 fixed_columns<8>},    // dd.mm.yy
    {render_time,                {15},                 fixed_columns<8>},    // hh:mm:ss
    {render_keyed_digits,        {83},                 fixed_columns<39>,    record_read::by_key},  // fits its column
    {render_selected_field,      {120, 121, 169},      selected_field_width},
    {render_station_or_digits,   {149}},
    {render_number_or_name,      {212},                number_or_name_width},
    {render_keyed_name,          {238},                nullptr,              record_read::by_key},
    {render_prefixed_number,     {302, 304}},
    {render_three_fields,        {516, 517}},
    {render_numbered_row,        {656, 658, 660, 669}, numbered_row_width},
};

}  // namespace kds
