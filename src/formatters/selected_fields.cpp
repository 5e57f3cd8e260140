// Fields chosen by a selector: the destination of table 120 and the fields of tables 121
// and 169 by the second index, table 149 by its element 17, table 212 by the first index,
// and the three fields of tables 516 and 517.
#include <span>

#include "formatters/composite_renderings.h"
#include "formatters/primitives.h"
#include "formatters/record_element.h"
#include "formatters/value_choices.h"
#include "output/line_buffer.h"
#include "texts/texts.h"

namespace kds {

namespace {

using namespace choice_notation;

// ---------------------------------------------------------------------------------
// Choice tables by the second index; the value is element 0.

// Table 120: a destination. Station indexes show their call number; 172 to 175 show *1
// to *4; 176 to 185 and 189 show through the tens OR of put_two_digits as #216 to #225
// and #329.
constexpr value_choice destination_choices[] = {
    // idx2  values             literal  shown          result
    {4,      0xFFFF, 0xFFFF,    "",      nothing,       fixed(0)},
    {4,      0,      max_value, "",      digits2(),     fixed(2)},
    {5,      0,      166,       "",      call(6),       fixed(6)},
    {5,      172,    175,       "*",     units(-171),   fixed(2)},
    {5,      0,      max_value, "",      nothing,       fixed(0)},
    {6,      1,      1,         "",      text(624),     printed},
    {6,      2,      2,         "",      text(625),     printed},
    {6,      255,    255,       "",      text(618),     printed},
    {6,      0,      max_value, "",      nothing,       count},
    {any,    0,      166,       "",      call(6),       fixed(6)},
    {any,    176,    185,       "#2",    digits2(),     fixed(4)},
    {any,    189,    189,       "#3",    digits2(),     fixed(4)},
    {any,    60000,  60000,     "*",     nothing,       fixed(1)},
    {any,    0xFFFE, 0xFFFE,    "#9",    nothing,       fixed(2)},
    {any,    0,      max_value, "",      nothing,       fixed(0)},
};

// Table 121.
constexpr value_choice table_121_choices[] = {
    // idx2  values             literal  shown          result
    {8,      0,      0,         "",      text(699),     printed},
    {8,      1,      1,         "",      text(698),     printed},
    {8,      2,      2,         "",      text(700),     printed},
    {8,      3,      3,         "",      text(1015),    printed},
    {8,      6,      6,         "",      text(1825),    printed},
    {8,      0,      max_value, "",      nothing,       count},
    {any,    0xFFFF, 0xFFFF,    "",      nothing,       fixed(0)},
    {any,    0,      max_value, "",      call(6),       fixed(6)},
};

// Table 169: the entry number (value + 1) or one of its kind texts in 20 columns.
constexpr value_choice table_169_choices[] = {
    // idx2  values             literal  shown                 result
    {0,      0xFFFF, 0xFFFF,    "--",    nothing,              fixed(2)},
    {0,      0,      max_value, "",      digits2(1),           fixed(2)},
    {1,      0,      0,         "",      text_padded(722, 20), count},
    {1,      1,      1,         "",      text_padded(719, 20), count},
    {1,      3,      3,         "",      text_padded(720, 20), count},
    {1,      6,      6,         "",      text_padded(650, 20), count},
    {1,      9,      9,         "",      text_padded(721, 20), count},
    {1,      0,      max_value, "",      spaces(20),           count},
    {2,      6,      6,         "",      text_padded(650, 20), count},
    {2,      13,     13,        "",      text_padded(651, 20), count},
    {2,      0,      max_value, "",      spaces(20),           count},
    {any,    0,      max_value, "",      nothing,              count},
};

// The choice table of each table that selects by the second index.
struct selector_table {
    uint16_t table;
    std::span<const value_choice> choices;
};
constexpr selector_table selector_tables[] = {
    {120, destination_choices},
    {121, table_121_choices},
    {169, table_169_choices},
};

constexpr bool every_table_chooses() {
    for (const selector_table &s : selector_tables)
        if (!every_value_chosen(s.choices)) return false;
    return true;
}
static_assert(every_table_chooses());

// ---------------------------------------------------------------------------------
// Tables 516 and 517.

// Element 1: the kind text in 18 columns.
constexpr value_choice kind_texts[] = {
    // sel   values             literal  shown                  result
    {any,    1,      1,         "",      text_padded(1428, 18), count},
    {any,    2,      2,         "",      text_padded(1429, 18), count},
    {any,    255,    255,       "",      text_padded(1144, 18), count},
    {any,    0,      max_value, "",      spaces(18),            count},
};
static_assert(every_value_chosen(kind_texts));

constexpr uint8_t digit_gap = 17;       // spaces after the digit of element 0
constexpr uint16_t no_character = 255;  // element 2 without a character

// ---------------------------------------------------------------------------------
// Tables 149 and 212.

constexpr unsigned kind_element = 17;      // table 149: 0 a station, 1 a digit string
constexpr unsigned station_element = 18;
constexpr unsigned digits_element = 19;
constexpr unsigned digits_elements = 12;
constexpr uint8_t call_field = 6;          // the call number, left-aligned
constexpr uint8_t station_gap = 18;        // spaces after it

constexpr uint8_t no_separator = 0xFF;
constexpr uint8_t two_digit_field = 2;     // table 212, first index 0

}  // namespace

// Tables 120, 121 and 169: element 0 shown as the second index selects.
uint8_t render_selected_field(run_state &rs, const table_read &read) {
    for (const selector_table &s : selector_tables)
        if (s.table == read.table)
            return put_choice(rs, s.choices, read.idx2, record_element(read.record, 0), read.count);
    return read.count;
}

uint8_t selected_field_width(uint16_t table, uint16_t, uint16_t idx2) {
    for (const selector_table &s : selector_tables)
        if (s.table == table) return choice_width(s.choices, idx2);
    return 0;
}

// Table 149: by element 17, the call number of the station in element 18 (6 columns and
// 18 spaces, returns 24), or the digit string of 12 elements from element 19 (returns
// its characters); any other kind appends nothing and returns 0.
uint8_t render_station_or_digits(run_state &rs, const table_read &read) {
    switch (record_element(read.record, kind_element)) {
    case 0:
        put_call_number(rs, record_element(read.record, station_element), call_field, align_left);
        put_spaces(rs, station_gap);
        return call_field + station_gap;
    case 1:
        return append_word_digit_pairs(rs, read.record + 2 * digits_element, digits_elements);
    default:
        return 0;
    }
}

// Table 212: the first index selects the field. 0: the low byte of element 0 as two
// digits (returns 2); 1 to 3: a name of one character per element, ended by an element
// 0xFFFF or 0 or by the read count (returns its characters); any other: nothing.
uint8_t render_number_or_name(run_state &rs, const table_read &read) {
    switch (read.idx1) {
    case 0:
        put_two_digits(rs, element_low_byte(read.record, 0), no_separator, 1);
        return two_digit_field;
    case 1:
    case 2:
    case 3: {
        uint8_t n = 0;
        for (; n < read.count; ++n) {
            const uint16_t e = record_element(read.record, n);
            if (e == 0xFFFF || e == 0) break;
            put_char(rs, static_cast<uint8_t>(e));
        }
        return n;
    }
    default:
        return read.count;
    }
}

uint8_t number_or_name_width(uint16_t, uint16_t idx1, uint16_t) { return idx1 == 0 ? two_digit_field : 0; }

// Tables 516 and 517: the digit of element 0 and 17 spaces, the kind text of element 1
// in 18 columns, then the character in the low byte of element 2 unless it is 255.
uint8_t render_three_fields(run_state &rs, const table_read &read) {
    put_char(rs, units_char(element_low_byte(read.record, 0)));
    put_spaces(rs, digit_gap);
    put_choice(rs, kind_texts, any_selector, record_element(read.record, 1), read.count);
    const uint16_t character = record_element(read.record, 2);
    if (character != no_character) put_char(rs, static_cast<uint8_t>(character));
    return read.count;
}

}  // namespace kds
