#include "output/line_buffer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kds {

namespace {

constexpr unsigned text_limit = line_capacity - line_end_room;  // last byte a character may take

// Characters of the report line being composed, for a text at least a line long: the
// bytes since the last line feed, counted up to line_width.
unsigned characters_on_line(const run_state &rs) {
    unsigned n = 0;
    while (n < line_width && rs.line_buf[rs.line_len - 1 - n] != '\n') ++n;
    return n;
}

}  // namespace

unsigned line_room_past_a_line(const run_state &rs) {
    const unsigned on_line = characters_on_line(rs);
    const unsigned line_left = line_width - on_line;
    const unsigned buffer_left = rs.line_len < text_limit ? text_limit - rs.line_len : 0;
    return line_left < buffer_left ? line_left : buffer_left;
}

void end_line(run_state &rs) {
    if (rs.line_len + 2u > line_capacity) return;  // only line ends beyond the reserved room
    rs.line_buf[rs.line_len++] = '\r';
    rs.line_buf[rs.line_len++] = '\n';
}

uint8_t put_bytes(run_state &rs, const uint8_t *p, unsigned n) {
    const unsigned room = line_room(rs);
    const unsigned k = n < room ? n : room;
    std::memcpy(rs.line_buf + rs.line_len, p, k);
    rs.line_len = static_cast<uint16_t>(rs.line_len + k);
    return static_cast<uint8_t>(k);
}

#ifdef KDS_LINE_CANARY
void check_line_canary(const run_state &rs) {
    const line_canary intact{};
    if (std::memcmp(rs.canary.bytes, intact.bytes, sizeof intact.bytes) != 0 || rs.line_len > line_capacity) {
        std::fprintf(stderr, "kdsprint: write past the line buffer (line_len %u of %u)\n", rs.line_len,
                     line_capacity);
        std::abort();
    }
}
#endif

}  // namespace kds
