/*
 * Records, in rs.records, what each stretch of the line being composed shows. Value cells are kept
 * in a fixed array: open_depth counts nested opens, so only the outermost open makes a cell and
 * any inner open relinks that cell to the record it reaches. Caption spans are kept only between
 * begin_caption and end_caption. When the array is full, open_cell is set to no_open_cell, and
 * outer_cell then yields nothing, so the later calls for that cell do nothing. clear_line_records
 * resets all of this for a new line.
 */
#include "output/cell_recorder.h"

namespace kds {

namespace {

// The via of a cell that no link has reached yet; open_value_cell fills in the via only while its
// table is still no_table.
constexpr record_address no_record = {no_table, 0xFFFF, 0xFFFF};

value_cell *outer_cell(run_state &rs) {
    line_records &r = rs.records;
    return r.open_cell < r.cell_count ? &r.cells[r.open_cell] : nullptr;
}

// Caps a span length to fit its 8-bit field: 300 gives 255.
uint8_t clamp8(unsigned n) { return static_cast<uint8_t>(n < 0xFF ? n : 0xFF); }

}  // namespace

void clear_line_records(run_state &rs) {
    line_records &r = rs.records;
    r.cell_count = 0;
    r.open_depth = 0;
    r.open_cell = no_open_cell;
    r.caption_start = r.caption_end = 0;
    r.composing_caption = false;
    r.span_count = 0;
}

void open_value_cell(run_state &rs, record_address rec, bool keyed) {
    line_records &r = rs.records;
    // The post-increment means only an open at depth 0 makes a cell; every deeper open relinks the
    // outer one.
    if (r.open_depth++ != 0) {
        // A link: the cell names the record reached; the record read first stays its via.
        if (value_cell *c = outer_cell(rs)) {
            // The via is taken only at the first link: opening A, then B, then C leaves via A and
            // record C.
            if (c->via.table == no_table) c->via = c->record;
            c->record = rec;
            c->keyed = keyed;
        }
        return;
    }
    // The depth was still raised above, so the matching close stays balanced even though no cell
    // is made.
    if (r.cell_count == max_cells) {
        r.open_cell = no_open_cell;
        return;
    }
    r.open_cell = r.cell_count++;
    r.cells[r.open_cell] = value_cell{rs.line_len, 0, rec, no_record, false, keyed};
}

void set_cell_present(run_state &rs, bool present) {
    if (value_cell *c = outer_cell(rs)) c->present = present;
}

void close_value_cell(run_state &rs) {
    line_records &r = rs.records;
    // A close at depth 0 is ignored; only the close that brings the depth back to 0 sets the
    // cell's length.
    if (r.open_depth == 0 || --r.open_depth != 0) return;
    if (value_cell *c = outer_cell(rs)) c->length = static_cast<uint16_t>(rs.line_len - c->start);
    r.open_cell = no_open_cell;
}

void drop_open_cell(run_state &rs) {
    line_records &r = rs.records;
    if (r.open_cell == no_open_cell) return;
    // The open cell is the last one recorded: nothing is recorded while it is open.
    r.cell_count = r.open_cell;
    r.open_cell = no_open_cell;
}

void add_value_cell(run_state &rs, const value_cell &cell) {
    line_records &r = rs.records;
    if (r.cell_count < max_cells) r.cells[r.cell_count++] = cell;
}

void drop_cells_from(run_state &rs, uint16_t offset) {
    // Cells are appended in start order, so the ones to take back are the trailing ones.
    line_records &r = rs.records;
    while (r.cell_count > 0 && r.cells[r.cell_count - 1].start >= offset) --r.cell_count;
}

void mark_row_label(run_state &rs, uint16_t offset) {
    line_records &r = rs.records;
    for (unsigned i = r.cell_count; i > 0 && r.cells[i - 1].start >= offset; --i) r.cells[i - 1].label = true;
}

void extend_last_cell(run_state &rs, uint16_t before) {
    line_records &r = rs.records;
    // Does nothing while a cell is open, since its close sets the length anyway.
    if (r.cell_count == 0 || r.open_depth != 0) return;
    value_cell &c = r.cells[r.cell_count - 1];
    // Extends the cell only if it ended exactly at `before`: with start 10, length 5, before 15
    // and line_len 18, the length becomes 8.
    if (c.start + c.length == before) c.length = static_cast<uint16_t>(rs.line_len - c.start);
}

void begin_caption(run_state &rs) {
    rs.records.caption_start = rs.line_len;
    rs.records.composing_caption = true;
}

void end_caption(run_state &rs) {
    rs.records.caption_end = rs.line_len;
    rs.records.composing_caption = false;
}

void note_caption_span(run_state &rs, caption_span_kind kind, uint16_t start, uint8_t width) {
    line_records &r = rs.records;
    // The check of line_len against start keeps the unsigned length from wrapping; a width of 0
    // makes the field as wide as the length.
    if (!r.composing_caption || r.span_count == max_caption_spans || rs.line_len < start) return;
    const uint8_t length = clamp8(rs.line_len - start);
    r.spans[r.span_count++] = caption_span{start, length, width != 0 ? width : length, kind};
}

}  // namespace kds
