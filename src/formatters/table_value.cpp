// The table value formatter: read one record of a configuration table into the buffer
// its table needs and hand it to the table's rendering.
#include "formatters/table_value.h"

#include <cstring>

#include "contracts/db_access.h"
#include "formatters/renderings.h"
#include "output/cell_recorder.h"

namespace kds {

namespace {

// Store a 16-bit word at element k of a buffer.
void store_element(uint8_t *buf, unsigned k, uint16_t v) { std::memcpy(buf + 2 * k, &v, sizeof v); }

// A value whose read found nothing: its cell, empty, where the value stands on its own
// (not reached through another record's cell).
void note_absent_value(run_state &rs, const record_address &r) {
    line_records &lr = rs.records;
    if (lr.cell_count < max_cells)
        lr.cells[lr.cell_count++] = value_cell{rs.line_len, 0, r, {no_table, no_index, no_index}, false, false};
}

}  // namespace

// What a short record does not hold reads as 0, never as the record read before it, so
// that a line shows its image alone whatever was rendered before it (the two sides of a
// delta included). The buffer is cleared only after a record was found into it: a read
// that finds nothing leaves the buffer as it was, all 0.
void clear_record_buf(run_state &rs) {
    std::memset(rs.record_buf, 0, sizeof rs.record_buf);
    rs.record_held = false;
}

uint8_t format_table_value(run_state &rs, int table, uint16_t idx1, uint16_t idx2) {
    // The rendering table says how the record is read: one 32-bit amount, or by key, with
    // the scan position and the key marker in front of the record.
    alignas(8) uint8_t local[max_record_bytes];
    uint8_t *buf = rs.record_buf;
    const record_read read = record_read_of(table);
    const bool keyed = read == record_read::by_key;
    if (read == record_read::amount) {
        buf = local;
        std::memset(local, 0, sizeof(uint32_t));  // the amount is 0 unless the read fills it
    } else if (keyed) {
        buf = local;
        std::memset(local, 0, sizeof local);
        store_element(local, 0, rs.scan_record);
        store_element(local, 1, key_marker);
    } else if (rs.record_held) {
        clear_record_buf(rs);
    }

    // The cell names the record read; a keyed table's record is the entry at the scan
    // position, whatever the indexes say.
    const record_address address{static_cast<uint16_t>(table), keyed ? rs.scan_record : idx1,
                                 keyed ? no_index : idx2};
    const uint8_t count = static_cast<uint8_t>(db_rddtb(table, idx1, idx2, buf));
    if (count == 0 && !keyed && rs.records.open_depth == 0) {
        note_absent_value(rs, address);
        return 0;
    }
    open_value_cell(rs, address, keyed);
    set_cell_present(rs, count != 0);
    if (count != 0 && buf == rs.record_buf) rs.record_held = true;
    uint8_t result = count;
    if (count != 0) {
        const rendering render = rendering_of(table);
        if (render != nullptr) result = render(rs, table_read{static_cast<uint16_t>(table), idx1, idx2, count, buf});
    }
    close_value_cell(rs);
    return result;
}

uint8_t value_width(int table, uint16_t idx1, uint16_t idx2) {
    const width_rule rule = width_rule_of(table);
    return rule != nullptr ? rule(static_cast<uint16_t>(table), idx1, idx2) : 0;
}

}  // namespace kds
