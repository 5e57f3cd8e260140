// The comparison loop of the delta report: both sides rendered in lock-step, each with
// its own rendering state swapped in around every rendering and every cursor step, and
// only the lines in which they differ written.
#include <cstring>

#include "contracts/db_access.h"
#include "delta/delta_steps.h"
#include "elements/elements.h"
#include "output/report_file.h"
#include "run/repeat_counts.h"
#include "run/report_run.h"

namespace kds {

void save_snapshot(const run_state &rs, delta_snapshot &s) {
    std::memcpy(s.line, rs.line_buf, line_capacity);
    s.length = rs.line_len;
    s.cursor = rs.cursor;
    s.scan = rs.scan_record;
}

void restore_snapshot(run_state &rs, const delta_snapshot &s) {
    std::memcpy(rs.line_buf, s.line, line_capacity);
    rs.line_len = s.length;
    rs.cursor = s.cursor;
    rs.scan_record = s.scan;
}

// ---- Context lines ----------------------------------------------------------------

void clear_context(context_list &c) {
    c.count = 0;
    c.anchor = no_anchor;
}

void note_context_line(context_list &c, uint16_t element, uint16_t repeat, const uint8_t *line,
                       uint8_t length) {
    if (!is_context_element(element)) return;
    // The number below, not the plan entry before: a heading below a non-heading begins a group.
    if (repeat == 0 && element > 0 && !is_context_element(static_cast<uint16_t>(element - 1))) c.count = 0;
    if (c.count >= max_context_lines) return;
    unsigned n = length < line_capacity ? length : line_capacity;
    std::memcpy(c.lines[c.count], line, n);
    c.lengths[c.count] = static_cast<uint8_t>(n);
    ++c.count;
    c.anchor = static_cast<uint16_t>(element + 1);
}

void write_context_block(run_state &rs, context_list &c, bool before_lost_line) {
    put_raw_char(rs, '\r');
    put_raw_char(rs, '\n');
    if (before_lost_line) put_raw_bytes(rs, reinterpret_cast<const uint8_t *>("-- "), 3);
    for (unsigned i = 0; i < c.count; ++i) put_raw_bytes(rs, c.lines[i], c.lengths[i]);
    clear_context(c);
}

// ---- Comparison loop --------------------------------------------------------------

namespace {

// Swap a side's state in and select its image.
void enter_side(run_state &rs, const delta_side &s) {
    restore_snapshot(rs, *s.snap);
    set_db_ptr(s.db);
}

void render_side(run_state &rs, delta_side &s) {
    enter_side(rs, s);
    render_element_line(rs);
    save_snapshot(rs, *s.snap);
}

void advance_side(run_state &rs, delta_side &s) {
    enter_side(rs, s);
    s.more = advance_cursor(rs);
    save_snapshot(rs, *s.snap);
}

// An exhausted side keeps its cursor and renders its last line again.
void advance_and_render_side(run_state &rs, delta_side &s) {
    enter_side(rs, s);
    s.more = advance_cursor(rs);
    render_element_line(rs);
    save_snapshot(rs, *s.snap);
}

uint16_t element_of(const delta_side &s) { return *s.snap->cursor.position; }
uint16_t repeat_of(const delta_side &s) { return s.snap->cursor.repeat_index; }

bool same_lines(const delta_snapshot &a, const delta_snapshot &b) {
    return a.length == b.length && std::memcmp(a.line, b.line, a.length) == 0;
}

// Step the sides apart until their repeat indexes meet again: old repeats the new side
// skipped are lost lines, new repeats the old side lacks are new lines.
void align_repeats(run_state &rs, delta_side &old_side, delta_side &new_side, context_list &context) {
    while (repeat_of(old_side) != repeat_of(new_side) && old_side.more && new_side.more) {
        put_raw_char(rs, '\r');
        put_raw_char(rs, '\n');
        while (repeat_of(old_side) < repeat_of(new_side) && old_side.more) {
            if (element_of(old_side) == context.anchor) write_context_block(rs, context, true);
            write_lost_line(rs, old_side.snap->line, old_side.snap->length);
            advance_and_render_side(rs, old_side);
        }
        while (repeat_of(old_side) > repeat_of(new_side) && new_side.more) {
            if (element_of(new_side) == context.anchor) write_context_block(rs, context, false);
            put_raw_bytes(rs, new_side.snap->line, new_side.snap->length);
            advance_and_render_side(rs, new_side);
        }
    }
}

}  // namespace

void compare_renderings(run_state &rs, delta_side &old_side, delta_side &new_side) {
    context_list context;
    clear_context(context);
    while (old_side.more || new_side.more) {
        render_side(rs, old_side);
        render_side(rs, new_side);
        note_context_line(context, element_of(new_side), repeat_of(new_side), new_side.snap->line,
                          new_side.snap->length);
        align_repeats(rs, old_side, new_side, context);
        const delta_snapshot &o = *old_side.snap;
        const delta_snapshot &n = *new_side.snap;
        if (!same_lines(o, n)) {
            if (element_of(new_side) == context.anchor) write_context_block(rs, context, false);
            write_changed_line(rs, o.line, o.length, n.line, n.length);
        }
        advance_side(rs, old_side);
        advance_side(rs, new_side);
    }
}

}  // namespace kds
