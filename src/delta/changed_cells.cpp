// A changed line as the comparison reports it: both lines with their records, cut into
// columns, and the value cells in which the sides differ.
#include <cstring>

#include "delta/delta_steps.h"

namespace kds {

namespace {

bool is_blank(uint8_t c) { return c == ' ' || c == '\t'; }

// The bytes [from, to) of a cell's text without the blanks around it.
struct cell_text {
    unsigned from;
    unsigned to;
};

cell_text without_blanks(const uint8_t *line, const value_cell &c) {
    cell_text t{c.start, static_cast<unsigned>(c.start + c.length)};
    while (t.from < t.to && is_blank(line[t.from])) ++t.from;
    while (t.to > t.from && is_blank(line[t.to - 1])) --t.to;
    return t;
}

// Whether cell a of line pa and cell b of line pb hold the same text, without the blanks
// around each.
bool same_cell_text(const uint8_t *pa, const value_cell &a, const uint8_t *pb, const value_cell &b) {
    const cell_text ta = without_blanks(pa, a), tb = without_blanks(pb, b);
    return ta.to - ta.from == tb.to - tb.from && std::memcmp(pa + ta.from, pb + tb.from, ta.to - ta.from) == 0;
}

}  // namespace

void mark_differing_cells(delta_change &change) {
    change.old_cells.reset();
    change.new_cells.reset();
    const line_records *a = change.old_line.records;
    const line_records *b = change.new_line.records;
    if (a == nullptr || b == nullptr) return;
    for (unsigned i = 0; i < a->cell_count || i < b->cell_count; ++i) {
        const bool differ = i >= a->cell_count || i >= b->cell_count ||
                            !same_cell_text(change.old_line.text, a->cells[i], change.new_line.text, b->cells[i]);
        if (!differ) continue;
        if (i < a->cell_count) change.old_cells.set(i);
        if (i < b->cell_count) change.new_cells.set(i);
    }
}

void describe_change(const delta_snapshot &old_snap, const delta_snapshot &new_snap,
                     delta_segment segments[max_segments], delta_change &change) {
    cut_changed_line(old_snap.line, old_snap.length, new_snap.line, new_snap.length, segments, change);
    change.old_line = line_of(old_snap);
    change.new_line = line_of(new_snap);
    mark_differing_cells(change);
}

}  // namespace kds
