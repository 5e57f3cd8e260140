// The changed line of the delta report. Both lines are cut into columns at gaps of two
// or more white-space bytes that they share at the same positions; the first column
// (the caption) is always written, unchanged columns are blanked so that the changed
// values stand in their columns, and text of the new line beyond the shorter line's end
// is written as it is.
#include <cstring>

#include "delta/delta_steps.h"
#include "output/report_file.h"

namespace kds {

namespace {

const char spaces[] = "                                ";  // 32 spaces for blanked columns

// Space, tab, line feed, vertical tab, form feed, carriage return.
bool is_white(uint8_t c) { return c == ' ' || (c >= 9 && c <= 13); }

// Position p of a line of `length` bytes; a position at or past its end counts as white.
bool white_at(const uint8_t *line, unsigned length, unsigned p) { return p >= length || is_white(line[p]); }

// Length of the next column of both lines: up to the first byte after the first gap of
// two white-space bytes that both lines share before position `common`, or `common`.
unsigned column_length(const uint8_t *a, unsigned a_length, const uint8_t *b, unsigned b_length,
                       unsigned common) {
    for (unsigned k = 1; k < common; ++k) {
        if (white_at(a, a_length, k) && white_at(a, a_length, k + 1) && white_at(b, b_length, k) &&
            white_at(b, b_length, k + 1)) {
            while (k < common && white_at(a, a_length, k) && white_at(b, b_length, k)) ++k;
            return k;
        }
    }
    return common;
}

void write_spaces(run_state &rs, unsigned n) {
    while (n > 0) {
        unsigned k = n < sizeof spaces - 1 ? n : sizeof spaces - 1;
        write_direct(rs, spaces, k);
        n -= k;
    }
}

unsigned trimmed_length(const uint8_t *line, unsigned length) {
    while (length > 0 && is_white(line[length - 1])) --length;
    return length;
}

}  // namespace

void write_changed_line(run_state &rs, const uint8_t *old_line, unsigned old_length,
                        const uint8_t *new_line, unsigned new_length) {
    flush_out_buf(rs);
    old_length = trimmed_length(old_line, old_length);
    new_length = trimmed_length(new_line, new_length);
    if (new_length == 0) {
        write_direct(rs, "\n-- ", 4);
        write_direct(rs, old_line, old_length);
        write_direct(rs, "\n", 1);
        return;
    }
    unsigned common = old_length < new_length ? old_length : new_length;
    for (unsigned column = 1; common > 0; ++column) {
        unsigned k = column_length(old_line, old_length, new_line, new_length, common);
        if (column == 1 || std::memcmp(old_line, new_line, k) != 0)
            write_direct(rs, new_line, k);
        else
            write_spaces(rs, k);
        old_line += k;
        new_line += k;
        old_length -= k;
        new_length -= k;
        common -= k;
    }
    write_direct(rs, new_line, new_length);  // the new line's text past the old line's end
    write_direct(rs, "\n", 1);
}

}  // namespace kds
