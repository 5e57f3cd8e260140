#include "captions/absent_rows.h"

#include <cstring>

#include "contracts/db_access.h"
#include "formatters/table_value.h"

namespace kds {

bool write_absent_row(run_state &rs, const absent_row &row, const step *lead, uint16_t row_index) {
    line_records &lr = rs.records;
    if (!row.usable || lr.open_depth != 0 || lr.cell_count + row.cell_count > max_cells) return false;
    const uint16_t row_start = rs.line_len;
    if (row.lead) write_entry_number(rs, *lead);
    const uint16_t start = rs.line_len;
    bool absent = start + row.length <= line_width;
    // The cells are made in the free places of the line's records and kept only when no
    // value has a record.
    const uint16_t base[3] = {0, rs.cursor.repeat_index, row_index};  // by index_base
    value_cell *cells = lr.cells + lr.cell_count;
    if (rs.record_held) clear_record_buf(rs);
    for (unsigned k = 0; k < row.cell_count && absent; ++k) {
        const absent_cell &a = row.cells[k];
        value_cell &c = cells[k];
        c = a.cell;
        c.start = static_cast<uint16_t>(c.start + start);
        c.record.idx1 = static_cast<uint16_t>(c.record.idx1 + base[static_cast<unsigned>(a.idx1_base)]);
        c.record.idx2 = static_cast<uint16_t>(c.record.idx2 + base[static_cast<unsigned>(a.idx2_base)]);
        // A record found leaves the buffer held; the row is then run step by step.
        if (static_cast<uint8_t>(db_rddtb(c.record.table, c.record.idx1, c.record.idx2, rs.record_buf)) != 0) {
            rs.record_held = true;
            absent = false;
        }
    }
    if (!absent) {
        rs.line_len = row_start;
        return false;
    }
    std::memcpy(rs.line_buf + start, row.bytes, row.length);
    rs.line_len = static_cast<uint16_t>(start + row.length);
    lr.cell_count = static_cast<uint8_t>(lr.cell_count + row.cell_count);
    return true;
}

}  // namespace kds
