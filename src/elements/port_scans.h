// Scans over the slots and ports of the system for the trunk, slot port and module rows:
// the module in a slot, the trunk index of a port, the physical port of a slot port and
// the name of a module type. The scans move the cursor's repeat index, which holds
// 100 x slot + port (port counted from 0), or the slot alone for the module row.
#pragma once

#include <cstdint>
#include <cstring>

#include "contracts/db_access.h"
#include "elements/port_row_table.h"
#include "formatters/primitives.h"
#include "formatters/record_element.h"
#include "output/cell_recorder.h"
#include "run/run_state.h"

namespace kds {

// Module type of a slot that holds no module.
inline constexpr uint16_t no_module = 0xFFFF;

// Module type of `slot`: element 0 of its table-424 record; no_module when the slot has no
// record or its type is 0xFFFF.
inline uint16_t module_type_of(uint16_t slot) {
    alignas(8) uint8_t record[max_record_bytes];
    std::memset(record, 0, sizeof record);
    if (static_cast<uint16_t>(db_rddtb(port_row_table::module_table, slot, no_index, record)) == 0) return no_module;
    return record_element(record, 0);
}

// The port at the repeat index as four digits: slot, then port counted from 1, leading
// zeros kept (slot 1, port 0 shows as 0101). Its cell names the module record of the slot
// and labels the port's row.
inline void put_port_digits(run_state &rs) {
    const uint16_t r = rs.cursor.repeat_index;
    const uint16_t start = rs.line_len;
    {
        recorded_cell port(rs, {port_row_table::module_table, static_cast<uint16_t>(r / 100u), no_index});
        put_two_digits(rs, r / 100u, 0xFF, 1);
        put_two_digits(rs, r % 100u + 1u, 0xFF, 1);
    }
    mark_row_label(rs, start);
}

// Trunk ports (trunk_rows.cpp). Logical ports 124 to 143 are the trunk range; the trunk
// index of a trunk port is its logical port less 124.
inline constexpr uint8_t trunk_count = 20;
inline constexpr uint8_t not_a_trunk = 254;  // the port exists, its logical port is no trunk
inline constexpr uint8_t no_trunk_port = 255;  // no module, no such port, or no conversion

// Trunk index (0 to 19) of a port, or not_a_trunk, or no_trunk_port.
uint8_t trunk_index_of_port(uint16_t slot, uint16_t port);
// Move the repeat index to the next trunk port at or after it and return its trunk index;
// no_trunk_port when none is left, with the repeat index on the last repeat or beyond it.
uint8_t scan_trunk_ports(run_state &rs);
// The same, for ports on a module of the trunk module types; the last repeat's trunk port
// is taken whatever its module.
uint8_t scan_trunk_modules(run_state &rs);

// Slot ports and modules (slot_rows.cpp).
inline constexpr uint16_t no_physical_port = 0xFFFF;
inline constexpr uint16_t no_module_name = 0xFFFF;

// Physical port number of a slot port for the element under the cursor, or
// no_physical_port when the slot's module has no such port for that element.
uint16_t physical_port_of(const run_state &rs, uint16_t slot, uint16_t port);
// Move the repeat index to the next port with a physical port number and return that
// number; no_physical_port when none is left (the repeat index then on the last repeat).
uint16_t scan_slot_ports(run_state &rs);
// Text number of the name of the module in slot repeat_index, or no_module_name.
uint16_t module_type_text(const run_state &rs);
// Move the repeat index to the next slot with a named module and return the text number
// of its name, or no_module_name.
uint16_t scan_modules(run_state &rs);

}  // namespace kds
