// Lines with the line ends of their values masked, passed on to another delta sink.
#include "delta/value_line_ends_sink.h"

namespace kds {

namespace {

// Passes each comparison event on to the filter's inner sink with the lost, new, changed and
// first-title lines masked by value_line_ends_masked using each line's records. Old-side text is
// masked into old_room and new-side text into new_room, so both lines of one change are held at
// once; the next event reuses the rooms. Realign and heading events pass through unchanged, and
// group and section reach the inner sink only when it has them.
value_line_ends_filter &filter_of(void *context) { return *static_cast<value_line_ends_filter *>(context); }

delta_line masked(delta_line line, uint8_t *room) {
    // A line longer than line_capacity would not fit its room, so its text is passed on unmasked.
    if (line.length <= line_capacity) line.text = value_line_ends_masked(line.text, line.length, line.records, room);
    return line;
}

void title(void *context, const delta_title &t) {
    const delta_sink &inner = filter_of(context).inner;
    if (t.first_lines == nullptr) return inner.title(inner.context, t);
    // The masked copy lives on this frame, so the title handed on points at it only for the call.
    delta_change first = *t.first_lines;
    first.old_line = masked(first.old_line, filter_of(context).old_room);
    first.new_line = masked(first.new_line, filter_of(context).new_room);
    delta_title shown = t;
    shown.first_lines = &first;
    inner.title(inner.context, shown);
}

void realign(void *context) { filter_of(context).inner.realign(filter_of(context).inner.context); }

void headings(void *context, const delta_line *lines, unsigned count) {
    filter_of(context).inner.headings(filter_of(context).inner.context, lines, count);
}

void lost_line(void *context, delta_line line) {
    value_line_ends_filter &f = filter_of(context);
    f.inner.lost_line(f.inner.context, masked(line, f.old_room));
}

void new_line(void *context, delta_line line) {
    value_line_ends_filter &f = filter_of(context);
    f.inner.new_line(f.inner.context, masked(line, f.new_room));
}

void changed_line(void *context, const delta_change &change) {
    value_line_ends_filter &f = filter_of(context);
    delta_change shown = change;
    shown.old_line = masked(change.old_line, f.old_room);
    shown.new_line = masked(change.new_line, f.new_room);
    f.inner.changed_line(f.inner.context, shown);
}

void group(void *context, const delta_group &g) {
    value_line_ends_filter &f = filter_of(context);
    if (f.inner.group != nullptr) f.inner.group(f.inner.context, g);
}

void section(void *context, const report_section &s) {
    value_line_ends_filter &f = filter_of(context);
    if (f.inner.section != nullptr) f.inner.section(f.inner.context, s);
}

}  // namespace

// reads_records keeps its default of true, because masking is given each line's records and the
// comparison must keep them.
delta_sink value_line_ends_sink(value_line_ends_filter &filter) {
    return delta_sink{.context = &filter,
                      .title = title,
                      .realign = realign,
                      .headings = headings,
                      .lost_line = lost_line,
                      .new_line = new_line,
                      .changed_line = changed_line,
                      .group = group,
                      .section = section};
}

}  // namespace kds
