// Numbers, digit strings and character strings: the renderings of the tables whose
// value is shown as characters rather than as a text.
#include "formatters/number_renderings.h"

#include "contracts/db_access.h"
#include "formatters/primitives.h"
#include "formatters/record_element.h"
#include "output/line_buffer.h"

namespace kds {

namespace {

constexpr uint16_t unassigned_value = 0xFFFF;
constexpr uint16_t no_port = 0xFFFF;
constexpr uint8_t no_separator = 0xFF;
constexpr uint8_t digits_end = 0xFF;       // terminator of a decimal digit buffer
constexpr uint8_t call_number_width = 6;
constexpr uint8_t four_digit_width = 4;    // the "----" of the four-digit small numbers
constexpr uint8_t decimal_field = 3;       // columns of table 513
constexpr unsigned hex_places = 4;
constexpr unsigned hex_shown = 3;

// Elements whose tables 72 and 250 read their record again, and the table each reads.
struct reread_table {
    uint16_t element;
    uint16_t table;
};
constexpr reread_table reread_tables[] = {
    // element  table
    {8,         72},
    {11,        250},
};

// Element 0 of the record: the value of the table.
uint16_t value_of(const table_read &read) { return record_element(read.record, 0); }

// True when the row shows its placeholder for this value.
bool is_unassigned(unassigned u, uint16_t value) {
    switch (u) {
    case unassigned::not_tested: return false;
    case unassigned::dash_or_1: return value == unassigned_value || value == 1;
    default: return value == unassigned_value;
    }
}

// Append the placeholder of an unassigned value in a field of `width`; returns its
// characters.
uint8_t put_placeholder(run_state &rs, unassigned u, uint8_t width) {
    switch (u) {
    case unassigned::dash:
    case unassigned::dash_or_1: put_char(rs, '-'); return 1;
    case unassigned::dashes: put_hyphens(rs, width); return width;
    default: return 0;
    }
}

uint8_t result(const table_read &read, result_of r, uint8_t shown) { return r == result_of::count ? read.count : shown; }

// Decimal digits of v into buf (11 bytes); returns how many.
uint8_t decimal_digits(uint32_t v, uint8_t *buf) {
    to_decimal_digits(v, buf, digits_end);
    return find_byte(buf, digits_end);
}

// Two digits of hi, then two of lo, zeros kept.
uint8_t put_digit_pairs(run_state &rs, unsigned hi, unsigned lo) {
    put_two_digits(rs, hi, no_separator, 1);
    put_two_digits(rs, lo, no_separator, 1);
    return 4;
}

// Tables 72 and 250: element 0 of the record that the current element's table holds for
// the repeat under the cursor, without leading zeros; 0, another element or no record
// show nothing. The record is read into a buffer of its own, zeroed first.
uint8_t put_decimal_again(run_state &rs) {
    const uint16_t element = current_element(rs);
    for (const reread_table &t : reread_tables) {
        if (t.element != element) continue;
        alignas(8) uint8_t record[max_record_bytes] = {};
        db_rddtb(t.table, rs.cursor.repeat_index, no_index, record);
        const uint16_t v = record_element(record, 0);
        if (v == 0) return 0;
        uint8_t digits[11];
        return put_bytes(rs, digits, decimal_digits(v, digits));
    }
    return 0;
}

// Append the small number of form f; v is the value plus the row's addition.
uint8_t put_small_form(run_state &rs, const table_read &read, small_form f, uint32_t v) {
    uint8_t buf[11];
    switch (f) {
    case small_form::two_digits_blanked: put_two_digits(rs, v, no_separator, 0); return 2;
    case small_form::two_digits: put_two_digits(rs, v, no_separator, 1); return 2;
    case small_form::element_pairs:
        return put_digit_pairs(rs, record_element(read.record, 0), record_element(read.record, 1));
    case small_form::hundreds_pairs: return put_digit_pairs(rs, v / 100, v % 100);
    case small_form::port_pairs: {
        const uint16_t p = port_number(static_cast<uint16_t>(v));
        if (p == no_port) {
            put_hyphens(rs, four_digit_width);
            return 0;
        }
        return put_digit_pairs(rs, p / 100u, p % 100u);
    }
    case small_form::units: put_char(rs, units_char(v)); return 1;
    case small_form::byte_decimal: {
        byte_to_decimal_digits(v, buf, digits_end);
        const uint8_t n = find_byte(buf, digits_end);
        put_bytes(rs, buf, n);
        return n;
    }
    case small_form::decimal_in_3: {
        const uint8_t n = decimal_digits(v, buf);
        put_spaces(rs, pad_count(decimal_field, n));
        put_bytes(rs, buf, n < decimal_field ? n : decimal_field);
        return n;
    }
    case small_form::hex_before_f: {
        const auto hv = static_cast<uint16_t>(record_element(read.record, 0) << 8 | record_element(read.record, 1));
        to_hex_digits(hv, buf, hex_places);
        unsigned k = 0;
        while (k < hex_shown && buf[k] != 'F') ++k;
        return put_bytes(rs, buf, k);
    }
    case small_form::decimal_again: return put_decimal_again(rs);
    }
    return 0;
}

}  // namespace

// ---- Packed digit strings -------------------------------------------------------------

uint8_t render_digit_string(run_state &rs, const table_read &read, uint8_t limit) {
    const uint8_t n = limit != all_elements && limit < read.count ? limit : read.count;
    return append_word_digit_pairs(rs, read.record, n);
}

// ---- Call numbers ---------------------------------------------------------------------

uint8_t render_call_number(run_state &rs, const table_read &read, unassigned if_unassigned, result_of r) {
    const uint16_t value = value_of(read);
    if (is_unassigned(if_unassigned, value))
        return result(read, r, put_placeholder(rs, if_unassigned, call_number_width));
    put_call_number(rs, value, call_number_width, align_left);
    return result(read, r, call_number_width);
}

// ---- Character strings ----------------------------------------------------------------

uint8_t render_character_string(run_state &rs, const table_read &read, char_form form) {
    uint8_t text[255];
    unsigned n = 0;
    for (unsigned k = 0; k < read.count; ++k) {
        uint8_t c = element_low_byte(read.record, k);
        if (record_element(read.record, k) == 0xFFFF || c == 0xFF) break;
        if (form == char_form::digits_below_10 && c < 10) c = static_cast<uint8_t>('0' + c);
        text[n++] = c;
    }
    return put_bytes(rs, text, n);
}

// ---- Small numbers --------------------------------------------------------------------

uint8_t render_small_number(run_state &rs, const table_read &read, const small_number_row &row) {
    const uint16_t value = value_of(read);
    const uint8_t shown = is_unassigned(row.if_unassigned, value)
                              ? put_placeholder(rs, row.if_unassigned, four_digit_width)
                              : put_small_form(rs, read, row.form, uint32_t{value} + row.plus);
    return result(read, row.result, shown);
}

}  // namespace kds
