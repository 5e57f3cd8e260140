// The changed line of the delta report. Both lines are cut into columns at gaps of two
// or more white-space bytes that they share at the same positions; the first column
// (the caption) is always written, unchanged columns are blanked so that the changed
// values stand in their columns, and text of the new line beyond the shorter line's end
// is written as it is, together with the old line's last column when the new line's
// text goes on from it without a gap. Where that line would show nothing of a word of the old text that
// differs, the change is written as its old and its new text instead.
#include <cstring>

#include "delta/delta_steps.h"

namespace kds {

namespace {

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
// row that came; the other way round, a row that went. (Counted up to two, fewer columns
// on one side means at most the first column there.)
delta_kind kind_of(const uint8_t *old_line, unsigned old_trimmed, const uint8_t *new_line, unsigned new_trimmed) {
    const unsigned old_columns = columns_up_to_two(old_line, old_trimmed);
    const unsigned new_columns = columns_up_to_two(new_line, new_trimmed);
    if (old_columns < new_columns) return delta_kind::counts_as_new;
    if (new_columns < old_columns) return delta_kind::counts_as_lost;
    return delta_kind::changed;
}

// Whether the line composed from the columns (those written from the new line, the
// others blanked) holds only white space, or its end, under every byte of [start, end).
bool blank_under(const delta_change &change, unsigned start, unsigned end) {
    for (unsigned i = 0; i < change.segment_count; ++i) {
        const delta_segment &s = change.segments[i];
        if (!s.from_new) continue;
        const unsigned from = start > s.start ? start : s.start;
        const unsigned to = end < s.start + s.length ? end : s.start + s.length;
        for (unsigned p = from; p < to; ++p)
            if (!is_white(change.new_line.text[p])) return false;
    }
    return true;
}

// Whether the composed line hides a word of the old text that differs.
bool hides_a_change(const delta_change &change) {
    if (change.new_trimmed == 0) return false;  // the old text is written whole after "-- "
    for (delta_word w = next_differing_word(change, true, 0); w.start < w.end;
         w = next_differing_word(change, true, w.end))
        if (blank_under(change, w.start, w.end)) return true;
    return false;
}

}  // namespace

delta_word next_differing_word(const delta_change &change, bool old_side, unsigned from) {
    const uint8_t *text = old_side ? change.old_line.text : change.new_line.text;
    const unsigned length = old_side ? change.old_trimmed : change.new_trimmed;
    const uint8_t *other = old_side ? change.new_line.text : change.old_line.text;
    const unsigned other_length = old_side ? change.new_trimmed : change.old_trimmed;
    for (unsigned start = from; start < length;) {
        while (start < length && is_white(text[start])) ++start;
        unsigned end = start;
        bool differs = false;
        for (; end < length && !is_white(text[end]); ++end)
            differs = differs || end >= other_length || other[end] != text[end];
        if (differs) return {start, end};
        start = end;
    }
    return {length, length};
}

void cut_changed_line(const uint8_t *old_line, unsigned old_length, const uint8_t *new_line,
                      unsigned new_length, delta_segment segments[max_segments], delta_change &change) {
    change.old_line = {old_line, old_length};
    change.new_line = {new_line, new_length};
    change.old_trimmed = trimmed_length(old_line, old_length);
    change.new_trimmed = trimmed_length(new_line, new_length);
    change.segments = segments;
    change.segment_count = 0;
    change.kind = kind_of(old_line, change.old_trimmed, new_line, change.new_trimmed);
    change.two_line = false;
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
        // A column that ends where the old text ends, while the new text goes on without a
        // gap of two white-space bytes, is the start of a value that runs on ("Kitchen"
        // becoming "Kitchen 2"): written whole, so that its end is never shown alone.
        bool runs_on = k == common && new_rest > old_rest &&
                       !(is_white(new_line[start + k]) && is_white(new_line[start + k + 1]));
        segments[n] = {static_cast<uint16_t>(start), static_cast<uint16_t>(k), differs, first || differs || runs_on};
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
    change.two_line = hides_a_change(change);
}

}  // namespace kds
