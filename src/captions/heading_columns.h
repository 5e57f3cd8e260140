// The columns of a group of lines: the heading lines at the top of a group write the
// titles of its columns at fixed widths (a header line) and, on the line below, the
// menu-path reference of each title at the same place. The columns are taken from the
// heading lines as they are composed and held for the lines of the group, so that each
// value cell can be named by the title and reference of the column it stands in.
#pragma once

#include <cstdint>

#include "run/repeat_counts.h"
#include "run/run_state.h"

namespace kds {

// Whether composing the line of element e may change the columns: only a heading line does.
inline bool notes_heading(uint16_t e) { return is_context_element(e); }

// Take the line just composed into the columns of its group when it is a heading line:
// the first heading of a group empties them; a report line with two or more titles is a
// header line, whose titles become the group's columns (covering those of an earlier
// header line where both have one); a reference on a header line belongs to the title
// before it, a reference on a line with one title (a label such as "No.") or none to
// every column of the last header line that starts within the reference's field.
void note_heading_line(run_state &rs);

// No columns: the state at the start of a run.
void clear_heading_columns(run_state &rs);

// A text of a line or of the column pool: its bytes and length (0: none).
struct text_piece {
    const uint8_t *text;
    unsigned length;
};

// The column a value cell stands in: its title and its menu-path reference. On a line
// with a caption, the caption (its text up to its first reference, trimmed) and that
// reference; on a line without one, the column of the last of the group's header lines
// that reaches as far left as the cell, whose title starts nearest to the cell's first
// character. Both none for a list without column titles.
struct cell_column {
    text_piece title;
    text_piece ref;
};

cell_column column_of_cell(const uint8_t *line, const line_records &records, const heading_columns &columns,
                           const value_cell &cell);

// The same in two steps, for a view that keeps what it made of each column while the
// columns' generation stays: the index of the cell's column in `columns`, caption_column
// for a line with a caption, no_column for none; and the column of an index.
inline constexpr uint8_t caption_column = 0xFE;
inline constexpr uint8_t no_column = 0xFF;
uint8_t column_index_of_cell(const uint8_t *line, const line_records &records, const heading_columns &columns,
                             const value_cell &cell);
// The index of the column that names a cell starting at report column c of a line
// without a caption: the second half of column_index_of_cell.
uint8_t column_index_at(const heading_columns &columns, unsigned c);
cell_column column_text(const uint8_t *line, const line_records &records, const heading_columns &columns,
                        uint8_t index);

}  // namespace kds
