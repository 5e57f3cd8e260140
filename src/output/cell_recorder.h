// Recording of what a line shows while it is composed: each value cell with the record
// it comes from, and the spans of the caption. The writers call these around what they
// append; every record is bounded by the fixed space of the line records, and a cell
// or span that finds no room is not recorded, while its text is written all the same.
#pragma once

#include <cstdint>

#include "run/run_state.h"

namespace kds {

// Forget the records of the previous line.
void clear_line_records(run_state &rs);

// ---- Value cells --------------------------------------------------------------------

// Open a value cell at line_len for record `r`. Inside a cell that is open already the
// record is a link: the open cell shows `r` from now on, reached through the record it
// named first. Every open is closed by close_value_cell.
void open_value_cell(run_state &rs, record_address r, bool keyed = false);

// Whether the record the open cell names (its latest link) exists.
void set_cell_present(run_state &rs, bool present);

// Close the innermost open cell; the outermost takes what was written since it opened.
void close_value_cell(run_state &rs);

// A value cell for the span of one record, from open to close.
class recorded_cell {
public:
    recorded_cell(run_state &rs, record_address r, bool present = true) : rs_(rs) {
        open_value_cell(rs, r);
        set_cell_present(rs, present);
    }
    ~recorded_cell() { close_value_cell(rs_); }
    recorded_cell(const recorded_cell &) = delete;
    recorded_cell &operator=(const recorded_cell &) = delete;

private:
    run_state &rs_;
};

// Show the open cell as several cells: it is taken back, and each part that the writer
// records with add_value_cell names its own record, reached through the open cell's.
void drop_open_cell(run_state &rs);

// Record a finished cell (a part of a value, written by its writer).
void add_value_cell(run_state &rs, const value_cell &cell);

// Take back the cells that start at `offset` or later: the text there is taken back.
void drop_cells_from(run_state &rs, uint16_t offset);

// Mark the cells that start at `offset` or later as the label of the row.
void mark_row_label(run_state &rs, uint16_t offset);

// Let the last cell take the bytes appended since `before`, where it ended there: the
// hyphens that fill its column.
void extend_last_cell(run_state &rs, uint16_t before);

// ---- Caption ------------------------------------------------------------------------

// The caption begins at line_len; spans are recorded until end_caption.
void begin_caption(run_state &rs);
void end_caption(run_state &rs);

// Record a span of the caption from `start` to line_len, in a field of `width`
// columns (0: as wide as what was written). Nothing outside a caption.
void note_caption_span(run_state &rs, caption_span_kind kind, uint16_t start, uint8_t width = 0);

}  // namespace kds
