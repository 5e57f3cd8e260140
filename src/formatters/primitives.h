// Value conversion primitives: two-digit fields, dates and times, aligned numbers,
// decimal and hexadecimal digit buffers, packed digit strings, call numbers, port
// numbers and amounts. The put_ primitives append to the line; the others write into
// a buffer the caller supplies.
#pragma once

#include <cstdint>

#include "run/run_state.h"

namespace kds {

// Alignment codes of put_byte_number, put_word_number and put_call_number.
enum : uint8_t { align_right = 0, align_left = 1, align_zero_fill = 2 };

// Character of the tens place of the 8-bit value v: (v div 10) OR '0'.
uint8_t tens_char(unsigned v);
// Character of the units place of the 8-bit value v.
uint8_t units_char(unsigned v);

// Tens and units of v (a tens '0' shown as a space unless keep_zero's low byte is set),
// then sep unless sep is 0xFF.
void put_two_digits(run_state &rs, unsigned v, uint8_t sep, unsigned keep_zero);
// d0, d1, d2 as day.month.year fields d2.d1.d0, or d1.d2.d0 when table 9 says 41.
void put_date(run_state &rs, const uint8_t d[3]);
// t0:t1:t2, two digits each.
void put_time(run_state &rs, const uint8_t t[3]);
// n characters '0'.
void put_zeros(run_state &rs, uint8_t n);
// n characters '-'.
void put_hyphens(run_state &rs, uint8_t n);
// The 8-bit value v in decimal, placed in width columns by align.
void put_byte_number(run_state &rs, unsigned v, uint8_t width, uint8_t align);
// The lowest `digits` (at most 5) decimal digits of the 16-bit v, placed in width by align;
// with max_word_digits, all the digits of v without leading zeros.
inline constexpr uint8_t max_word_digits = 5;  // places of a 16-bit value
void put_word_number(run_state &rs, unsigned v, uint8_t width, uint8_t align, uint8_t digits);
// The call number of station index `index` (table 56), cut to width, placed by align.
void put_call_number(run_state &rs, uint16_t index, uint8_t width, uint8_t align);

// Decimal digits of v, most significant first, then the byte term (buf: 11 bytes).
void to_decimal_digits(uint32_t v, uint8_t *buf, uint8_t term);
// to_decimal_digits of the low 8 bits of v.
void byte_to_decimal_digits(unsigned v, uint8_t *buf, uint8_t term);
// Index of the first byte b in buf, searched within its first 256 bytes.
uint8_t find_byte(const uint8_t *buf, uint8_t b);
// The n (1 to 8) lowest hexadecimal digits of v, upper case, no terminator; nothing for n > 8.
void to_hex_digits(uint32_t v, uint8_t *buf, unsigned n);

// Unpack a packed digit string of at most n bytes (byte layout) or n elements (element
// layout: the low byte of each 16-bit element) into digit codes ended by 15. dst holds
// 2n + 1 bytes. Returns the codes before the end code.
uint8_t unpack_digit_pairs(const uint8_t *src, uint8_t *dst, unsigned n);
uint8_t unpack_word_digit_pairs(const uint8_t *src, uint8_t *dst, unsigned n);
// Unpack, then turn the codes into characters and the end code into a 0 byte.
uint8_t render_digit_pairs(const run_state &rs, const uint8_t *src, uint8_t *dst, unsigned n);
uint8_t render_word_digit_pairs(const run_state &rs, const uint8_t *src, uint8_t *dst, unsigned n);
// Render at most n (up to 256) bytes or elements of a packed digit string and append the
// characters to the line. Returns the characters appended.
uint8_t append_digit_pairs(run_state &rs, const uint8_t *src, unsigned n);
uint8_t append_word_digit_pairs(run_state &rs, const uint8_t *src, unsigned n);

// An amount as a right-aligned field of positions + decimals characters (no terminator),
// scaled by the decimal places of table 750, separator from text 416.
void format_amount(const run_state &rs, uint8_t *dst, uint32_t amount, uint8_t positions, uint8_t decimals);

// Port number (100 x slot + port + 1) of a table-425 index, or 0xFFFF.
uint16_t port_number(uint16_t index);

}  // namespace kds
