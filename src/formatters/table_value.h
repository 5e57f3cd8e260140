// The table value formatter: read one record of a configuration table and render it
// in the column format of its table.
#pragma once

#include <cstdint>

#include "contracts/db_access.h"
#include "run/run_state.h"

namespace kds {

// Read record (idx1, idx2) of `table` and append its rendering. Returns 0 when there is
// no record, otherwise the result of the table's rendering (characters appended, a
// fixed width, or the read count).
uint8_t format_table_value(run_state &rs, int table, uint16_t idx1, uint16_t idx2);

// Clear the record buffer after a record was found into it.
void clear_record_buf(run_state &rs);

// Read record (idx1, idx2) of `table` into the record buffer as format_table_value reads
// it, without rendering or recording anything: true when the record exists. Not for the
// tables read into a buffer of their own (8, 74, 83, 238).
inline bool read_finds_record(run_state &rs, int table, uint16_t idx1, uint16_t idx2) {
    if (rs.record_held) clear_record_buf(rs);
    rs.record_held = static_cast<uint8_t>(db_rddtb(table, idx1, idx2, rs.record_buf)) != 0;
    return rs.record_held;
}

// The columns format_table_value writes for (table, idx1, idx2) whenever it writes
// anything; 0 when that width varies with the value, or the table has no rendering.
uint8_t value_width(int table, uint16_t idx1, uint16_t idx2);

}  // namespace kds
