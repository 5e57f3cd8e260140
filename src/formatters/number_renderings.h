// Catalogue of numbers, digit strings and character strings: the tables whose value
// is shown as characters. Each row of the catalogue names its rendering together with
// the choices of that row (how many elements, what an unassigned value shows, which
// result), so a row reads like the catalogue line it comes from.
#pragma once

#include <cstdint>

#include "formatters/renderings.h"

namespace kds {

// What a row shows when its value (element 0) is 0xFFFF, unassigned.
enum class unassigned : uint8_t {
    not_tested,  // no test: 0xFFFF is rendered like any other value
    nothing,     // nothing is appended; shown as 0 characters
    dash,        // one '-'
    dash_or_1,   // one '-', and so does the value 1
    dashes,      // '-' across the field: six for a call number, four for four digits
};

// The result a row returns.
enum class result_of : uint8_t {
    shown,  // what the rendering reports: the characters of its field (see each form)
    count,  // the read count, unchanged
};

// How a small number is shown. v is the value plus the row's `plus`, formed before any
// conversion to 8 bits (255 + 1 shows as " 0"). Each form reports the characters it
// shows, except where its line says otherwise.
enum class small_form : uint8_t {
    two_digits_blanked,  // two digits of v, a tens '0' as a space
    two_digits,          // two digits of v, zero kept
    element_pairs,       // two digits of element 0, two of element 1, zeros kept
    hundreds_pairs,      // two digits of v div 100, two of v mod 100, zeros kept
    port_pairs,          // the port number p of v: p div 100 and p mod 100 as above, or "----"
                         // when v names no port; reports 0 for "----"
    units,               // the units digit of v
    byte_decimal,        // the decimal digits of the low byte of v, 1 to 3, no padding
    decimal_in_3,        // the decimal digits of v right-aligned in 3 columns, cut to the first
                         // 3; reports the number of digits of v
    hex_before_f,        // the first three of the four hex digits of (element 0 x 256) OR
                         // element 1, stopping before the first 'F'
    decimal_again,       // element 0 of the record read again for the repeat under the cursor
                         // (table 72 on element 8, 250 on element 11), in decimal; 0 shows nothing
};

// Packed digit string (element layout) of the record at the end of the line, over at
// most `limit` elements, or over the read count when limit is all_elements. Returns
// the characters appended.
inline constexpr uint8_t all_elements = 0;
uint8_t render_digit_string(run_state &rs, const table_read &read, uint8_t limit);

// Call number of the station index in element 0, left-aligned in 6 columns.
uint8_t render_call_number(run_state &rs, const table_read &read, unassigned if_unassigned, result_of result);

// How the characters of a character string are shown.
enum class char_form : uint8_t {
    as_stored,        // the low byte of each element
    digits_below_10,  // the same, but a low byte below 10 shows as the digit '0' + byte
};

// Tables whose character strings show a byte below 10 as that digit (char_form
// digits_below_10); the catalogue row of that form lists exactly these.
inline constexpr uint16_t digit_byte_string_tables[] = {350};

// Character string, one character per element, ending at an element 0xFFFF, an element
// whose low byte is 0xFF, or after the read count. Returns the characters appended.
uint8_t render_character_string(run_state &rs, const table_read &read, char_form form);

// A small number in the given form; 0xFFFF as the row says; the row's result.
struct small_number_row {
    small_form form;
    uint8_t plus;  // added to the value before it is shown
    unassigned if_unassigned;
    result_of result;
};
uint8_t render_small_number(run_state &rs, const table_read &read, const small_number_row &row);

// The renderings as the catalogue lists them: one instance per row of choices.
template <uint8_t Limit>
uint8_t digit_string(run_state &rs, const table_read &read) {
    return render_digit_string(rs, read, Limit);
}
template <unassigned U, result_of R>
uint8_t call_number(run_state &rs, const table_read &read) {
    return render_call_number(rs, read, U, R);
}
template <char_form F>
uint8_t character_string(run_state &rs, const table_read &read) {
    return render_character_string(rs, read, F);
}
template <small_form F, uint8_t Plus, unassigned U, result_of R>
uint8_t small_number(run_state &rs, const table_read &read) {
    return render_small_number(rs, read, small_number_row{F, Plus, U, R});
}

namespace number_catalogue {

using enum unassigned;
using enum result_of;
using enum small_form;
using enum char_form;

// Renderings of this catalogue, the tables each serves, in the catalogue's order, and the
// columns a row writes whenever it writes anything (none where that varies).
inline constexpr rendering_group renderings[] = {
    // Packed digit strings: over the read count of elements; table 96 over at most 4
    {digit_string<all_elements>, {5, 6, 44, 106, 107, 125, 129, 148, 161, 246, 247, 257, 268, 269, 389, 392, 404,
                                  409, 417, 514, 556, 557, 1123}},
    {digit_string<4>, {96}},

    // Call numbers: six columns, ------ for 0xFFFF
    //           0xFFFF      result
    {call_number<dashes,     shown>, {18, 19, 30, 31, 32, 115, 116, 143, 147, 262, 398, 399, 426, 453, 460, 488, 661,
                                      665, 666, 667}, fixed_columns<6>},
    {call_number<not_tested, count>, {659}, fixed_columns<6>},

    // Character strings
    {character_string<as_stored>, {55, 73, 103, 108, 110, 145, 167, 309, 310, 311, 349, 355}},
    {character_string<digits_below_10>, {350}},

    // Small numbers
    //            form                plus 0xFFFF      result  tables                             columns
    {small_number<two_digits_blanked, 1,   nothing,    shown>, {94, 117, 118, 119, 342, 405},     fixed_columns<2>},
    {small_number<two_digits,         1,   dash,       shown>, {344, 345}},
    {small_number<two_digits,         0,   dash,       shown>, {346, 418}},
    {small_number<two_digits,         0,   not_tested, count>, {376, 394},                        fixed_columns<2>},
    {small_number<element_pairs,      0,   dash,       shown>, {352}},
    {small_number<hundreds_pairs,     0,   dashes,     count>, {395, 396},                        fixed_columns<4>},
    {small_number<port_pairs,         0,   not_tested, shown>, {411},                             fixed_columns<4>},
    {small_number<units,              1,   dash,       count>, {229, 230, 231, 232, 244, 461},    fixed_columns<1>},
    {small_number<units,              0,   dash,       shown>, {347, 348},                        fixed_columns<1>},
    {small_number<units,              0,   dash_or_1,  shown>, {353},                             fixed_columns<1>},
    {small_number<byte_decimal,       0,   not_tested, shown>, {144, 152, 153, 154, 155, 305, 306}},
    {small_number<decimal_in_3,       1,   nothing,    shown>, {513},                             fixed_columns<3>},
    {small_number<hex_before_f,       0,   not_tested, count>, {515}},
    {small_number<decimal_again,      0,   not_tested, count>, {72, 250}},
};

}  // namespace number_catalogue

inline constexpr const auto &number_renderings = number_catalogue::renderings;

}  // namespace kds
