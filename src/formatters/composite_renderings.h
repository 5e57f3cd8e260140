// Catalogue of composite renderings: amounts, date and time, keyed scan entries,
// destinations, eight-column lists, selector fields and labelled rows.
#pragma once

#include "formatters/renderings.h"

namespace kds {

// Amounts, date and time (amounts_dates_times.cpp).
uint8_t render_amount(run_state &rs, const table_read &read);  // 12 characters in the format of table 72
uint8_t render_date(run_state &rs, const table_read &read);    // day.month.year in the order of table 9
uint8_t render_time(run_state &rs, const table_read &read);    // hh:mm:ss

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

// Renderings of this catalogue and the tables each serves.
inline constexpr rendering_group composite_renderings[] = {
    // render                    tables
    {render_eight_columns,       {4, 78}},
    {render_amount,              {8, 74}},
    {render_date,                {11}},
    {render_time,                {15}},
    {render_keyed_digits,        {83}},
    {render_selected_field,      {120, 121, 169}},
    {render_station_or_digits,   {149}},
    {render_number_or_name,      {212}},
    {render_keyed_name,          {238}},
    {render_prefixed_number,     {302, 304}},
    {render_three_fields,        {516, 517}},
    {render_numbered_row,        {656, 658, 660, 669}},
};

}  // namespace kds
