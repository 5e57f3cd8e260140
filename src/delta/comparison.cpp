// The comparison loop of the delta report: both sides rendered in lock-step, each with
// its own rendering state swapped in around every rendering and every cursor step, and
// only the lines in which they differ reported to a sink.
#include <compare>
#include <cstddef>
#include <cstring>

#include "contracts/db_access.h"
#include "captions/heading_columns.h"
#include "captions/sections.h"
#include "delta/delta_steps.h"
#include "elements/elements.h"
#include "output/line_buffer.h"
#include "run/repeat_counts.h"
#include "run/plan_cursor.h"

namespace kds {

// Every field of the snapshot is named in the binding, so that a field added to it and
// left out here fails to build.
void save_snapshot(const run_state &rs, delta_snapshot &s) {
    auto &[line, length, cursor, scan, scan_ended, records, columns, records_kept] = s;
    std::memcpy(line, rs.line_buf, rs.line_len);
    length = rs.line_len;
    cursor = rs.cursor;
    scan = rs.scan_record;
    scan_ended = rs.scan_ended;
    copy_line_records(records, rs.records);
    copy_heading_columns(columns, rs.columns);
    records_kept = true;
}

delta_line line_of(const delta_snapshot &s) {
    const uint16_t e = *s.cursor.position;
    if (!s.records_kept) return {s.line, s.length, e, s.cursor.repeat_index, section_of(e), nullptr, nullptr};
    return {s.line, s.length, e, s.cursor.repeat_index, section_of(e), &s.records, &s.columns};
}

bool same_lines(const delta_snapshot &a, const delta_snapshot &b) {
    return a.length == b.length && std::memcmp(a.line, b.line, a.length) == 0;
}

// ---- Context lines ----------------------------------------------------------------

void clear_context(context_list &c) {
    c.count = 0;
    c.anchor = no_anchor;
}

void note_context_line(context_list &c, uint16_t element, uint16_t repeat, const uint8_t *line,
                       uint16_t length) {
    if (!is_context_element(element)) return;
    if (starts_heading_group(element, repeat)) c.count = 0;
    if (c.count >= max_context_lines) return;
    const uint16_t n = length < line_capacity ? length : static_cast<uint16_t>(line_capacity);
    std::memcpy(c.lines[c.count], line, n);
    c.lengths[c.count] = n;
    ++c.count;
    c.anchor = static_cast<uint16_t>(element + 1);
}

void report_context_block(const delta_sink &sink, context_list &c) {
    delta_line lines[max_context_lines];
    for (unsigned i = 0; i < c.count; ++i) lines[i] = {c.lines[i], c.lengths[i]};
    sink.headings(sink.context, lines, c.count);
    clear_context(c);
}

// ---- Comparison loop --------------------------------------------------------------

namespace {

// Swap a side's place in (its cursor and station scan: all that a cursor step reads
// and writes) and select its image. The rest of the side's state stays in its snapshot.
void enter_side(run_state &rs, const delta_side &s) {
    check_line_canary(rs);
    rs.cursor = s.snap->cursor;
    rs.scan_record = s.snap->scan;
    rs.scan_ended = s.snap->scan_ended;
    set_db_ptr(s.db);
}

void leave_side(const run_state &rs, delta_side &s) {
    s.snap->cursor = rs.cursor;
    s.snap->scan = rs.scan_record;
    s.snap->scan_ended = rs.scan_ended;
}

// Compose the line under the side's cursor. A rendering starts the line and its records
// afresh, and only a heading line changes the columns of its group; so the side's line
// is swapped in only for an element that keeps what the line holds, and its columns
// only for a heading line.
void render_line(run_state &rs, const delta_side &s) {
    const uint16_t e = current_element(rs);
    if (keeps_line(e)) {
        std::memcpy(rs.line_buf, s.snap->line, s.snap->length);
        rs.line_len = s.snap->length;
    }
    if (s.snap->records_kept && notes_heading(e)) copy_heading_columns(rs.columns, s.snap->columns);
    render_element_line(rs);
}

// Keep what the rendering made in the side's snapshot: the line, its records and the
// place, and the columns when the line was a heading.
[[gnu::always_inline]] inline void keep_rendering(const run_state &rs, delta_side &s) {
    delta_snapshot &snap = *s.snap;
    // Most lines are short: their first 64 bytes are copied in a few moves of fixed size
    // (both buffers hold line_capacity bytes), the rest only for a longer line.
    constexpr unsigned short_line = 64;
    static_assert(short_line <= line_capacity);
    std::memcpy(snap.line, rs.line_buf, short_line);
    if (rs.line_len > short_line) std::memcpy(snap.line + short_line, rs.line_buf + short_line, rs.line_len - short_line);
    snap.length = rs.line_len;
    leave_side(rs, s);
    if (!snap.records_kept) return;
    copy_line_records(snap.records, rs.records);
    if (notes_heading(current_element(rs))) copy_heading_columns(snap.columns, rs.columns);
}

uint16_t element_of(const delta_side &s) { return *s.snap->cursor.position; }

// After a side rendered a line: when that line begins a heading group, the side is in
// that group from now on.
void note_group(const run_state &rs, delta_side &s) {
    const delta_snapshot &snap = *s.snap;
    if (!starts_heading_group(element_of(s), snap.cursor.repeat_index)) return;
    s.group.entry = static_cast<uint16_t>(snap.cursor.position - rs.plan.first);
    s.group.length = snap.length < line_capacity ? snap.length : static_cast<uint16_t>(line_capacity);
    std::memcpy(s.group.heading, snap.line, s.group.length);
}

void render_side(run_state &rs, delta_side &s) {
    enter_side(rs, s);
    render_line(rs, s);
    keep_rendering(rs, s);
    note_group(rs, s);
}

// Step a side on and render its next line. An exhausted side keeps its cursor and
// renders its last line again.
void advance_and_render_side(run_state &rs, delta_side &s) {
    enter_side(rs, s);
    s.more = advance_cursor(rs);
    render_line(rs, s);
    keep_rendering(rs, s);
    note_group(rs, s);
}

// The group of a difference on side s, when it is not the group reported last (`reported`
// starts beyond every entry, so the first difference always gives its group).
constexpr uint32_t no_group_reported = 0x10000;

// The group names the section of its first heading with the section's title, composed
// with the new image selected (the title block's language); every side selects its image
// again before it renders.
void report_group(run_state &rs, const delta_sink &sink, const delta_side &s, void *new_db, uint32_t &reported) {
    if (s.group.entry == reported) return;
    reported = s.group.entry;
    if (sink.group == nullptr) return;
    delta_group g{s.group.entry, {s.group.heading, s.group.length}};
    uint8_t title[max_section_title];
    if (s.group.entry != no_group) {
        const uint16_t e = rs.plan.first[s.group.entry];
        g.first_heading.element = e;
        g.first_heading.section = section_of(e);
        set_db_ptr(new_db);
        g.section = {g.first_heading.section, title, section_title(rs, g.first_heading.section, title)};
    }
    sink.group(sink.context, g);
}

// Where a side stands in its rendering: the index of its plan entry (not the element
// number: an element may stand twice in a plan, and not in number order), then its place
// within the element. A list counts its repeats by key (station, port address, slot,
// entry), so the repeat index is its place. The rows of the station scan are compacted,
// each showing the next position that holds an entry, so there the place is the scan
// position after the row; a scan that has run out stands past every position. The
// prefix lines of the country print one line whose repeat index carries the country
// code: two images with different country codes hold that line at the same place.
struct side_place {
    std::ptrdiff_t entry;
    uint32_t within;
    auto operator<=>(const side_place &) const = default;
};

constexpr uint32_t past_every_position = 0x10000;

side_place place_of(const run_state &rs, const delta_side &s) {
    const delta_snapshot &snap = *s.snap;
    const uint16_t e = *snap.cursor.position;
    const repeat_rule rule = e < element_limit ? repeat_table[e].rule : repeat_rule::fixed;
    uint32_t within = snap.cursor.repeat_index;
    if (rule == repeat_rule::scan) within = snap.scan_ended ? past_every_position : snap.scan;
    if (rule == repeat_rule::country) within = 0;
    return {snap.cursor.position - rs.plan.first, within};
}

// Step the sides apart until their places meet again: old lines the new side skipped
// are lost lines, new lines the old side lacks are new lines.
void align_places(run_state &rs, delta_side &old_side, delta_side &new_side, context_list &context,
                  uint32_t &reported_group, const delta_sink &sink) {
    while (place_of(rs, old_side) != place_of(rs, new_side) && old_side.more && new_side.more) {
        sink.realign(sink.context);
        while (place_of(rs, old_side) < place_of(rs, new_side) && old_side.more) {
            report_group(rs, sink, old_side, new_side.db, reported_group);
            if (element_of(old_side) == context.anchor) report_context_block(sink, context);
            sink.lost_line(sink.context, line_of(*old_side.snap));
            advance_and_render_side(rs, old_side);
        }
        while (place_of(rs, old_side) > place_of(rs, new_side) && new_side.more) {
            report_group(rs, sink, new_side, new_side.db, reported_group);
            if (element_of(new_side) == context.anchor) report_context_block(sink, context);
            sink.new_line(sink.context, line_of(*new_side.snap));
            advance_and_render_side(rs, new_side);
        }
    }
}

}  // namespace

void compare_renderings(run_state &rs, delta_side &old_side, delta_side &new_side, const delta_sink &sink) {
    context_list context;
    clear_context(context);
    uint32_t reported_group = no_group_reported;
    if (old_side.more || new_side.more) {
        render_side(rs, old_side);
        render_side(rs, new_side);
    }
    while (old_side.more || new_side.more) {
        note_context_line(context, element_of(new_side), new_side.snap->cursor.repeat_index, new_side.snap->line,
                          new_side.snap->length);
        align_places(rs, old_side, new_side, context, reported_group, sink);
        const delta_snapshot &o = *old_side.snap;
        const delta_snapshot &n = *new_side.snap;
        if (!same_lines(o, n)) {
            report_group(rs, sink, new_side, new_side.db, reported_group);
            if (element_of(new_side) == context.anchor) report_context_block(sink, context);
            delta_segment segments[max_segments];
            delta_change change;
            describe_change(o, n, segments, change);
            sink.changed_line(sink.context, change);
        }
        // Each side steps on and renders its next line in one visit. After the last
        // step of both, that rendering is of a line already compared, and nothing
        // reads it.
        advance_and_render_side(rs, old_side);
        advance_and_render_side(rs, new_side);
    }
}

}  // namespace kds
