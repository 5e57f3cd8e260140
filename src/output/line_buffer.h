// Line buffer primitives: append bytes to the text being composed. A report line takes
// at most line_width characters before its CR LF: characters beyond are dropped, while
// the line end and the lines after it are still written. Every append is bounded by the
// line buffer.
#pragma once

#include <cstdint>
#include <cstring>

#include "run/run_state.h"

namespace kds {

// Characters the report line being composed still takes, once the text is a line long
// or longer (it may hold line ends).
unsigned line_room_past_a_line(const run_state &rs);

// Characters the report line being composed still takes. A text shorter than a line
// cannot have filled one, whatever line ends it holds.
inline unsigned line_room(const run_state &rs) {
    return rs.line_len < line_width ? line_width - rs.line_len : line_room_past_a_line(rs);
}

// Store byte c at line_len and advance line_len; dropped when the line is full.
inline void put_char(run_state &rs, uint8_t c) {
    if (line_room(rs) > 0) rs.line_buf[rs.line_len++] = c;
}

// Append n spaces (n is an 8-bit count; 0 appends nothing), as far as the line has room.
inline void put_spaces(run_state &rs, uint8_t n) {
    const unsigned room = line_room(rs);
    const unsigned k = n < room ? n : room;
    std::memset(rs.line_buf + rs.line_len, ' ', k);
    rs.line_len = static_cast<uint16_t>(rs.line_len + k);
}

// Append CR LF: the next character starts a new report line.
void end_line(run_state &rs);

// Append n bytes from p, as far as the line has room. Returns the bytes appended.
uint8_t put_bytes(run_state &rs, const uint8_t *p, unsigned n);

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
