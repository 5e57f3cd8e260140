#include "captions/heading_columns.h"

#include <cstring>

#include "run/repeat_counts.h"

namespace kds {

namespace {

constexpr uint8_t last_column = 0xFF;  // a column further right is held at 255

bool is_blank(uint8_t c) { return c == ' '; }

// Offset of the first byte of the report line that holds offset `at` of `line`.
uint16_t line_start(const uint8_t *line, uint16_t at) {
    const void *end = at != 0 ? memrchr(line, '\n', at) : nullptr;
    return end != nullptr ? static_cast<uint16_t>(static_cast<const uint8_t *>(end) - line + 1) : 0;
}

// The bytes from..to of `line` without the spaces around them, ended early by a line end.
text_piece trimmed(const uint8_t *line, unsigned from, unsigned to) {
    for (unsigned i = from; i < to; ++i)
        if (line[i] == '\r' || line[i] == '\n') to = i;
    while (from < to && is_blank(line[from])) ++from;
    while (to > from && is_blank(line[to - 1])) --to;
    return {line + from, to - from};
}

// Keep n bytes in the pool; returns their offset, or stores nothing (length 0) when the
// pool is full.
uint8_t keep(heading_columns &h, text_piece t, uint16_t &offset) {
    if (t.length == 0 || h.pool_used + t.length > heading_pool_size) return 0;
    offset = h.pool_used;
    std::memcpy(h.pool + h.pool_used, t.text, t.length);
    h.pool_used = static_cast<uint16_t>(h.pool_used + t.length);
    return static_cast<uint8_t>(t.length);
}

void set_ref(heading_columns &h, heading_column &c, const uint8_t *line, const caption_span &s) {
    if (c.ref_length == 0) c.ref_length = keep(h, {line + s.start, s.length}, c.ref);
}

unsigned distance(unsigned a, unsigned b) { return a > b ? a - b : b - a; }

uint8_t column_at(uint16_t start, uint16_t line_begin) {
    const unsigned c = start - line_begin;
    return static_cast<uint8_t>(c < last_column ? c : last_column);
}

// A header line, spans [first, last) of the caption: its titles become a new layer of
// columns; each of its references belongs to the title written before it.
void take_header_line(heading_columns &h, const uint8_t *line, const line_records &rec, unsigned first,
                      unsigned last, uint16_t line_begin) {
    if (h.layers == 0xFF) return;
    const uint8_t layer = ++h.layers;
    heading_column *latest = nullptr;
    for (unsigned i = first; i < last; ++i) {
        const caption_span &s = rec.spans[i];
        if (s.kind == caption_span_kind::reference) {
            if (latest != nullptr && s.length != 0) set_ref(h, *latest, line, s);
            continue;
        }
        if (h.count == max_heading_columns) return;
        heading_column &c = h.columns[h.count++];
        c = heading_column{column_at(s.start, line_begin), layer, 0, 0, 0, 0};
        const text_piece title = trimmed(line, s.start, s.start + s.length);
        c.title_length = keep(h, title, c.title);
        latest = &c;
    }
}

// A line of references, alone or after a label ("No.", "Entry"): each belongs to the
// columns of the last header line that start within its field.
void take_reference_line(heading_columns &h, const uint8_t *line, const line_records &rec, unsigned first,
                         unsigned last, uint16_t line_begin) {
    for (unsigned i = first; i < last; ++i) {
        const caption_span &s = rec.spans[i];
        if (s.kind != caption_span_kind::reference || s.length == 0) continue;
        const unsigned from = s.start - line_begin;
        for (unsigned k = h.count; k-- > 0 && h.columns[k].layer == h.layers;) {
            heading_column &c = h.columns[k];
            if (c.start >= from && c.start < from + s.width) set_ref(h, c, line, s);
        }
    }
}

}  // namespace

void note_heading_line(run_state &rs) {
    const uint16_t e = current_element(rs);
    const uint16_t r = rs.cursor.repeat_index;
    heading_columns &h = rs.columns;
    if (!notes_heading(e)) return;
    // A side of the delta report that has run out renders its last line again.
    if (h.last_heading == rs.cursor.position && h.last_repeat == r) return;
    h.last_heading = rs.cursor.position;
    h.last_repeat = r;
    ++h.generation;
    if (starts_heading_group(e, r) || h.group == no_heading_group) {
        h.count = 0;
        h.layers = 0;
        h.pool_used = 0;
        h.group = e;
    }

    const line_records &rec = rs.records;
    for (unsigned i = 0; i < rec.span_count;) {
        const uint16_t begin = line_start(rs.line_buf, rec.spans[i].start);
        unsigned end = i;
        unsigned titles = 0;
        for (; end < rec.span_count && line_start(rs.line_buf, rec.spans[end].start) == begin; ++end)
            titles += rec.spans[end].kind == caption_span_kind::title;
        // A line with one title is not a header line: a title of the group, or under a
        // header line the label in front of its references.
        if (titles >= 2)
            take_header_line(h, rs.line_buf, rec, i, end, begin);
        else if (h.layers != 0)
            take_reference_line(h, rs.line_buf, rec, i, end, begin);
        i = end;
    }
}

void clear_heading_columns(run_state &rs) {
    heading_columns &h = rs.columns;
    h.count = 0;
    h.layers = 0;
    h.pool_used = 0;
    h.group = no_heading_group;
    ++h.generation;
    h.last_heading = nullptr;
    h.last_repeat = 0;
}

uint8_t column_index_of_cell(const uint8_t *line, const line_records &records, const heading_columns &columns,
                             const value_cell &cell) {
    if (records.caption_end > records.caption_start) return caption_column;
    return column_index_at(columns, cell.start - line_start(line, cell.start));
}

uint8_t column_index_at(const heading_columns &columns, unsigned c) {
    // Columns are held in the order written, each header line's from left to right. The
    // last header line whose first column starts at or before the cell names it, by the
    // column whose title starts nearest to the cell (the right one of two as near): the
    // grids of elements 358 to 366 print each value two columns left of its title. From
    // the end, the first column that starts at or before the cell is the last such column
    // of that header line.
    for (unsigned k = columns.count; k-- > 0;) {
        const heading_column &col = columns.columns[k];
        if (col.start > c) continue;
        if (k + 1 < columns.count && columns.columns[k + 1].layer == col.layer &&
            distance(columns.columns[k + 1].start, c) <= distance(col.start, c))
            return static_cast<uint8_t>(k + 1);
        return static_cast<uint8_t>(k);
    }
    return no_column;
}

cell_column column_of_cell(const uint8_t *line, const line_records &records, const heading_columns &columns,
                           const value_cell &cell) {
    return column_text(line, records, columns, column_index_of_cell(line, records, columns, cell));
}

cell_column column_text(const uint8_t *line, const line_records &records, const heading_columns &columns,
                        uint8_t index) {
    cell_column found{{nullptr, 0}, {nullptr, 0}};
    if (index == caption_column) {
        // A line with a caption: the caption names its values.
        unsigned title_end = records.caption_end;
        for (unsigned i = 0; i < records.span_count; ++i) {
            const caption_span &s = records.spans[i];
            if (s.kind != caption_span_kind::reference || s.length == 0) continue;
            title_end = s.start;
            found.ref = {line + s.start, s.length};
            break;
        }
        found.title = trimmed(line, records.caption_start, title_end);
        return found;
    }
    if (index < columns.count) {
        const heading_column &col = columns.columns[index];
        found.title = {columns.pool + col.title, col.title_length};
        found.ref = {columns.pool + col.ref, col.ref_length};
    }
    return found;
}

}  // namespace kds
