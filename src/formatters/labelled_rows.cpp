// Numbered rows with a label: tables 656, 658, 660 and 669 show the first index plus 1
// as the row number, after a label text, and then their value.
#include "formatters/composite_renderings.h"
#include "formatters/primitives.h"
#include "formatters/record_element.h"
#include "formatters/value_choices.h"
#include "output/line_buffer.h"
#include "texts/texts.h"

namespace kds {

namespace {

using namespace choice_notation;

// How the value of a numbered row is shown.
enum class row_value : uint8_t {
    port,          // the port number of a table-425 index, or '-'
    digit_string,  // a digit string of 10 elements, or '-'
    state_text,    // the state text of the value
    two_numbers,   // elements 0 and 1, each in 40 columns
};

constexpr uint16_t no_label = 0xFFFF;

// The numbered rows. The row number is put_byte_number(idx1 + 1, number, left-aligned),
// then `gap` spaces.
struct numbered_row {
    uint16_t table;
    uint16_t label;        // text padded to label_width, or no_label
    uint8_t label_width;
    uint8_t number;        // columns of the row number
    uint8_t gap;
    row_value value;
};
constexpr numbered_row numbered_rows[] = {
    // table  label     width  number  gap  value
    {656,     1230,     10,    3,      3,   row_value::port},
    {658,     1230,     10,    3,      3,   row_value::digit_string},
    {660,     578,      12,    3,      3,   row_value::state_text},
    {669,     no_label, 0,     40,     0,   row_value::two_numbers},
};

// Table 660: the state texts.
constexpr value_choice state_texts[] = {
    // sel   values             literal  shown        result
    {any,    0,      0,         "",      text(1652),  count},
    {any,    1,      1,         "",      text(1651),  count},
    {any,    0,      max_value, "",      nothing,     count},
};
static_assert(every_value_chosen(state_texts));

constexpr uint16_t no_port = 0xFFFF;
constexpr uint16_t no_digits = 255;
constexpr uint16_t no_number = 0xFFFF;
constexpr unsigned digit_string_elements = 10;
constexpr uint8_t number_column = 40;

// Element k of table 669: '-' or the number (three places), left-aligned in 40 columns.
void put_number_column(run_state &rs, uint16_t e) {
    if (e == no_number) {
        put_char(rs, '-');
        put_spaces(rs, number_column - 1);
    } else {
        put_word_number(rs, e, number_column, align_left, 3);
    }
}

const numbered_row *row_of(uint16_t table) {
    for (const numbered_row &r : numbered_rows)
        if (r.table == table) return &r;
    return nullptr;
}

}  // namespace

// The label, the row number and the two number columns of table 669; the values of the
// other rows vary in width.
uint8_t numbered_row_width(uint16_t table, uint16_t, uint16_t) {
    const numbered_row *row = row_of(table);
    if (row == nullptr || row->value != row_value::two_numbers) return 0;
    return static_cast<uint8_t>(row->label_width + row->number + row->gap + 2 * number_column);
}

// The label, the row number and the value. Returns the read count, or for a digit
// string its characters.
uint8_t render_numbered_row(run_state &rs, const table_read &read) {
    const numbered_row *row = row_of(read.table);
    if (row == nullptr) return read.count;

    if (row->label != no_label) put_text_padded(rs, row->label, row->label_width);
    put_byte_number(rs, read.idx1 + 1u, row->number, align_left);
    put_spaces(rs, row->gap);

    const uint16_t value = record_element(read.record, 0);
    switch (row->value) {
    case row_value::port:
        if (value == no_port)
            put_char(rs, '-');
        else
            put_word_number(rs, port_number(value), 5, align_left, 5);
        return read.count;
    case row_value::digit_string:
        if (value == no_digits) {
            put_char(rs, '-');
            return read.count;
        }
        return append_word_digit_pairs(rs, read.record, digit_string_elements);
    case row_value::state_text:
        return put_choice(rs, state_texts, any_selector, value, read.count);
    case row_value::two_numbers:
        put_number_column(rs, value);
        put_number_column(rs, record_element(read.record, 1));
        return read.count;
    }
    return read.count;
}

}  // namespace kds
