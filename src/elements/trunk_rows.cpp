// Trunk port rows: one line per port whose logical port lies in the trunk range, found by
// walking the ports of slots 1 to 6 (or of slot 0) through the cursor's repeat index.
#include <cstddef>
#include <initializer_list>

#include "captions/layout_steps.h"
#include "elements/port_row_table.h"
#include "elements/port_scans.h"
#include "elements/row_handlers.h"
#include "formatters/primitives.h"
#include "formatters/record_element.h"
#include "output/line_buffer.h"
#include "run/plan_cursor.h"

namespace kds {

namespace {

using namespace port_row_table;

bool is_trunk_module(uint16_t module_type) {
    for (uint16_t t : trunk_module_types)
        if (t == module_type) return true;
    return false;
}

template <std::size_t N>
const element_row *row_of(const element_row (&rows)[N], uint16_t element) {
    for (const element_row &r : rows)
        if (r.element == element) return &r;
    return nullptr;
}

// The port at the repeat index and 2 spaces.
void put_port_cell(run_state &rs) {
    put_port_digits(rs);
    put_spaces(rs, 2);
}

// The port cell and the cells of the element's row for trunk index t.
template <std::size_t N>
void print_row(run_state &rs, const element_row (&rows)[N], uint8_t t) {
    put_port_cell(rs);
    if (const element_row *row = row_of(rows, current_element(rs)))
        run_steps(rs, row->cells.begin(), row->cells.size(), t);
}

}  // namespace

uint8_t trunk_index_of_port(uint16_t slot, uint16_t port) {
    const uint16_t type = module_type_of(slot);
    if (type == no_module) return no_trunk_port;
    const port_plan *plan = port_plan_of(type);
    if (plan == nullptr || port >= plan->ports) return no_trunk_port;

    const port_name name = port_name_of(*plan, port);
    alignas(8) uint8_t out[8] = {};
    if (static_cast<int16_t>(db_calc_phy_to_log_port(slot, name.b, name.c, out)) != 1) return no_trunk_port;
    if (record_element(out, 0) == 0) return not_a_trunk;
    const uint16_t logical = record_element(out, 1);
    if (logical < first_trunk || logical > last_trunk) return not_a_trunk;
    return static_cast<uint8_t>(logical - first_trunk);
}

// A slot without a usable port ends the search in that slot; a port that is no trunk
// makes it try the next port. When the last repeat's port is no trunk the scan stops
// there and finds nothing, so that the line is the element's last and carries no value.
uint8_t scan_trunk_ports(run_state &rs) {
    uint16_t &r = rs.cursor.repeat_index;
    const uint16_t count = rs.cursor.repeat_count;
    uint8_t t = 0;
    while (r < count) {
        const uint16_t slot = r / 100u;
        t = trunk_index_of_port(slot, r % 100u);
        if (t < trunk_count) return t;
        if (t == no_trunk_port) {
            if (slot < last_slot) {
                r = static_cast<uint16_t>(100u * (slot + 1u));
                continue;
            }
            r = static_cast<uint16_t>(count - 1);
            return no_trunk_port;
        }
        if (r == static_cast<uint16_t>(count - 1)) return no_trunk_port;
        ++r;
    }
    return t;
}

uint8_t scan_trunk_modules(run_state &rs) {
    for (;;) {
        const uint8_t t = scan_trunk_ports(rs);
        if (t == no_trunk_port || on_last_repeat(rs)) return t;
        if (is_trunk_module(module_type_of(rs.cursor.repeat_index / 100u))) return t;
        ++rs.cursor.repeat_index;
    }
}

void print_trunk_port_row(run_state &rs) {
    const uint8_t t = scan_trunk_ports(rs);
    if (t == no_trunk_port) return;
    print_row(rs, layouts::trunk_port_rows, t);
}

void print_trunk_module_row(run_state &rs) {
    const uint8_t t = scan_trunk_modules(rs);
    if (t == no_trunk_port) return;
    print_row(rs, layouts::trunk_module_rows, t);
}

}  // namespace kds
