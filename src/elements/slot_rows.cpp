// Slot rows: the ports of the slots that have a physical port number, each with a value
// or the call number of its logical port (elements 178, 180, 182), and the modules of
// the slots by the name of their type (element 292).
#include <initializer_list>

#include "contracts/direct_reads.h"
#include "elements/port_row_table.h"
#include "elements/port_scans.h"
#include "elements/row_handlers.h"
#include "formatters/primitives.h"
#include "formatters/record_element.h"
#include "formatters/table_value.h"
#include "output/cell_recorder.h"
#include "output/line_buffer.h"
#include "texts/texts.h"

namespace kds {

using namespace port_row_table;

uint16_t physical_port_of(const run_state &rs, uint16_t slot, uint16_t port) {
    const uint16_t type = module_type_of(slot);
    if (type == no_module) return no_physical_port;
    if (port >= slot_port_count(current_element(rs), type)) return no_physical_port;
    // The conversion's result is not consulted: the port exists by its module. A library
    // that leaves the buffer alone gives physical port 0.
    alignas(8) uint8_t out[8] = {};
    db_calc_slot_relport_phyport(static_cast<uint8_t>(slot), static_cast<uint8_t>(port), out);
    return record_element(out, 0);
}

// The first port of a slot without a physical port number ends the search in that slot.
uint16_t scan_slot_ports(run_state &rs) {
    uint16_t &r = rs.cursor.repeat_index;
    const uint16_t count = rs.cursor.repeat_count;
    while (r < count) {
        const uint16_t slot = r / 100u;
        const uint16_t p = physical_port_of(rs, slot, r % 100u);
        if (p != no_physical_port) return p;
        if (slot >= last_slot) {
            r = static_cast<uint16_t>(count - 1);
            return no_physical_port;
        }
        r = static_cast<uint16_t>(100u * (slot + 1u));
    }
    return no_physical_port;
}

uint16_t module_type_text(const run_state &rs) {
    const uint16_t type = module_type_of(rs.cursor.repeat_index);
    if (type == no_module) return no_module_name;
    for (const module_name &m : module_names)
        if (m.type == type) return m.text;
    return no_module_name;
}

// The bound is tested before the step, so the last slot looked at is the one equal to the
// repeat count: for element 292, slot 6.
uint16_t scan_modules(run_state &rs) {
    uint16_t &r = rs.cursor.repeat_index;
    uint16_t result = no_module_name;
    for (bool first = true;; first = false) {
        if (r >= rs.cursor.repeat_count) return result;
        if (!first) ++r;
        result = module_type_text(rs);
        if (result != no_module_name) return result;
        if (r > last_slot) {
            r = static_cast<uint16_t>(rs.cursor.repeat_count - 1);
            return no_module_name;
        }
    }
}

void print_slot_port_row(run_state &rs) {
    if (scan_slot_ports(rs) == no_physical_port) return;
    const uint16_t slot = rs.cursor.repeat_index / 100u;
    const uint16_t port = rs.cursor.repeat_index % 100u;
    put_port_digits(rs);

    const uint16_t element = current_element(rs);
    for (const element_table &v : slot_port_values) {
        if (v.element != element) continue;
        put_spaces(rs, 7);
        put_spaces(rs, pad_count(19, format_table_value(rs, v.table, slot, port)));
        return;
    }

    // Element 182: the call number of the station on the port, or hyphens when the port
    // has no logical port in the station range.
    put_spaces(rs, 2);
    alignas(8) uint8_t out[8] = {};
    const int converted = db_calc_phy_to_log_port(static_cast<uint8_t>(slot), static_cast<uint8_t>(port), 0, out);
    const uint16_t logical = record_element(out, 1);
    if (static_cast<uint8_t>(converted) == 1 && record_element(out, 0) != 0 && logical <= last_station_port) {
        put_call_number(rs, logical, 6, align_left);
        return;
    }
    recorded_cell no_station(rs, {call_number_table, no_index, no_index}, false);
    put_hyphens(rs, 7);
}

void print_module_row(run_state &rs) {
    const uint16_t text = scan_modules(rs);
    if (text == no_module_name) return;
    put_two_digits(rs, static_cast<uint8_t>(rs.cursor.repeat_index), 0xFF, 0);
    put_spaces(rs, 8);
    recorded_cell name(rs, {module_table, rs.cursor.repeat_index, no_index});
    put_text(rs, text);
}

}  // namespace kds
