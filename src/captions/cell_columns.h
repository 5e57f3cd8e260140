// The column a value cell of a report line stands in, as the views name it: read from
// what the composition recorded (the line's records and the columns of its group), which
// the report's and the comparison's events carry.
#pragma once

#include <cstdint>

#include "run/line_records.h"

namespace kds {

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
