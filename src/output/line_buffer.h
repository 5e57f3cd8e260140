// Line buffer primitives: append bytes to the line being composed. Every append is
// bounded by the 135 bytes of the line buffer; bytes beyond it are dropped.
#pragma once

#include <cstdint>

#include "run/run_state.h"

namespace kds {

// Store byte c at line_len and advance line_len; dropped when the line is full.
void put_char(run_state &rs, uint8_t c);

// Append n spaces (n is an 8-bit count; 0 appends nothing).
void put_spaces(run_state &rs, uint8_t n);

// Append CR LF.
void end_line(run_state &rs);

// Append n bytes from p, as far as the line has room. Returns the bytes appended.
uint8_t put_bytes(run_state &rs, const uint8_t *p, unsigned n);

// Room left in the line buffer.
inline unsigned line_room(const run_state &rs) { return line_capacity - rs.line_len; }

// Spaces that pad a value of n characters to a column of w: w - n, or none when the
// value is already as wide as the column or wider.
inline uint8_t pad_count(unsigned w, unsigned n) { return w > n ? static_cast<uint8_t>(w - n) : 0; }

}  // namespace kds
