#include "output/line_buffer.h"

#include <cstring>

namespace kds {

void put_char(run_state &rs, uint8_t c) {
    if (rs.line_len < line_capacity) rs.line_buf[rs.line_len++] = c;
}

void put_spaces(run_state &rs, uint8_t n) {
    for (unsigned i = 0; i < n; ++i) put_char(rs, ' ');
}

void end_line(run_state &rs) {
    put_char(rs, '\r');
    put_char(rs, '\n');
}

uint8_t put_bytes(run_state &rs, const uint8_t *p, unsigned n) {
    unsigned k = n < line_room(rs) ? n : line_room(rs);
    std::memcpy(rs.line_buf + rs.line_len, p, k);
    rs.line_len = static_cast<uint8_t>(rs.line_len + k);
    return static_cast<uint8_t>(k);
}

}  // namespace kds
