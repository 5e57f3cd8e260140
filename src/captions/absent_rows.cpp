#include "captions/absent_rows.h"

#include <cstring>

#include "formatters/table_value.h"

namespace kds {

namespace {

uint16_t resolved(const run_state &rs, uint16_t idx) {
    switch (idx) {
    case idx_repeat: return rs.cursor.repeat_index;
    case idx_repeat_trunk: return static_cast<uint16_t>(rs.cursor.repeat_index + first_trunk_port);
    default: return idx;
    }
}

}  // namespace

bool write_absent_row(run_state &rs, const absent_row &row, const step *lead) {
    line_records &lr = rs.records;
    if (!row.usable || lr.open_depth != 0 || lr.cell_count + row.cell_count > max_cells) return false;
    for (unsigned k = 0; k < row.cell_count; ++k) {
        const absent_cell &c = row.cells[k];
        if (read_finds_record(rs, c.table, resolved(rs, c.idx1), resolved(rs, c.idx2))) return false;
    }
    const uint16_t row_start = rs.line_len;
    const uint8_t cells_before = lr.cell_count;
    if (row.lead) run_steps(rs, lead, 1);
    const uint16_t start = rs.line_len;
    if (start + row.length > line_width) {
        rs.line_len = row_start;
        lr.cell_count = cells_before;
        return false;
    }
    std::memcpy(rs.line_buf + start, row.bytes, row.length);
    rs.line_len = static_cast<uint16_t>(start + row.length);
    for (unsigned k = 0; k < row.cell_count; ++k) {
        const absent_cell &c = row.cells[k];
        lr.cells[lr.cell_count++] =
            value_cell{static_cast<uint16_t>(start + c.offset), c.length,
                       {c.table, resolved(rs, c.idx1), resolved(rs, c.idx2)}, {no_table, no_index, no_index}, false, false};
    }
    return true;
}

}  // namespace kds
