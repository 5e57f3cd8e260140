// The changed line of the delta report. Both lines are cut into columns at gaps of two
// or more white-space bytes that they share at the same positions; the first column
// (the caption) is always written, unchanged columns are blanked so that the changed
// values stand in their columns, and text of the new line beyond the shorter line's end
// is written as it is.
#include <cstring>

#include "delta/delta_steps.h"

namespace kds {

namespace {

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

unsigned trimmed_length(const uint8_t *line, unsigned length) {
    while (length > 0 && is_white(line[length - 1])) --length;
    return length;
}

// How many columns a text without trailing white space holds, counted up to two: 0 when
// it is empty, 1 when no gap of two white-space bytes after its leading white space parts
// it, else 2.
unsigned columns_up_to_two(const uint8_t *text, unsigned length) {
    unsigned i = 0;
    while (i < length && is_white(text[i])) ++i;
    if (i == length) return 0;
    for (; i + 1 < length; ++i)
        if (is_white(text[i]) && is_white(text[i + 1])) return 2;
    return 1;
}

// A change from a text that holds at most its first column to one that holds more is a
// row that came; the other way round, a row that went.
delta_kind kind_of(const uint8_t *old_line, unsigned old_trimmed, const uint8_t *new_line, unsigned new_trimmed) {
    const unsigned old_columns = columns_up_to_two(old_line, old_trimmed);
    const unsigned new_columns = columns_up_to_two(new_line, new_trimmed);
    if (old_columns < new_columns && old_columns <= 1) return delta_kind::counts_as_new;
    if (new_columns < old_columns && new_columns <= 1) return delta_kind::counts_as_lost;
    return delta_kind::changed;
}

}  // namespace

void cut_changed_line(const uint8_t *old_line, unsigned old_length, const uint8_t *new_line,
                      unsigned new_length, delta_segment segments[max_segments], delta_change &change) {
    change.old_line = {old_line, old_length};
    change.new_line = {new_line, new_length};
    change.old_trimmed = trimmed_length(old_line, old_length);
    change.new_trimmed = trimmed_length(new_line, new_length);
    change.segments = segments;
    change.segment_count = 0;
    change.kind = kind_of(old_line, change.old_trimmed, new_line, change.new_trimmed);
    if (change.new_trimmed == 0) return;
    unsigned old_rest = change.old_trimmed;
    unsigned new_rest = change.new_trimmed;
    unsigned common = old_rest < new_rest ? old_rest : new_rest;
    unsigned start = 0;
    unsigned &n = change.segment_count;
    while (common > 0) {
        // The last room before the one kept for the new line's rest takes all that is left.
        unsigned k = n + 2 < max_segments
                         ? column_length(old_line + start, old_rest, new_line + start, new_rest, common)
                         : common;
        bool differs = std::memcmp(old_line + start, new_line + start, k) != 0;
        bool first = n == 0;  // the caption column is always written
        segments[n] = {static_cast<uint16_t>(start), static_cast<uint16_t>(k), differs, first || differs};
        ++n;
        start += k;
        old_rest -= k;
        new_rest -= k;
        common -= k;
    }
    if (new_rest > 0) {  // the new line's text past the old line's end
        segments[n] = {static_cast<uint16_t>(start), static_cast<uint16_t>(new_rest), true, true};
        ++n;
    }
}

}  // namespace kds
