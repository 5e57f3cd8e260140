// Line buffer primitives: append bytes to the text being composed. A report line takes
// at most line_width characters before its CR LF: characters beyond are dropped, while
// the line end and the lines after it are still written. Every append is bounded by the
// line buffer.
#pragma once

#include <cstdint>

#include "run/run_state.h"

namespace kds {

// Store byte c at line_len and advance line_len; dropped when the line is full.
void put_char(run_state &rs, uint8_t c);

// Append n spaces (n is an 8-bit count; 0 appends nothing), as far as the line has room.
void put_spaces(run_state &rs, uint8_t n);

// Append CR LF: the next character starts a new report line.
void end_line(run_state &rs);

// Append n bytes from p, as far as the line has room. Returns the bytes appended.
uint8_t put_bytes(run_state &rs, const uint8_t *p, unsigned n);

// Characters the report line being composed still takes.
unsigned line_room(const run_state &rs);

// In the checked builds: stop the process with a message when the canary after the line
// buffer was overwritten or line_len points past the buffer (a write past the buffer).
// Otherwise nothing.
#ifdef KDS_LINE_CANARY
void check_line_canary(const run_state &rs);
#else
inline void check_line_canary(const run_state &) {}
#endif

// Spaces that pad a value of n characters to a column of w: w - n, or none when the
// value is already as wide as the column or wider.
inline uint8_t pad_count(unsigned w, unsigned n) { return w > n ? static_cast<uint8_t>(w - n) : 0; }

}  // namespace kds
