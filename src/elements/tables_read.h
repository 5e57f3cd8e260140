// Every table the print library reads: the tables of the value steps of the layout tables
// (element values, numbered lists, station, trunk and slot rows) and the tables that its
// code reads by number. Worked out at compile time from those tables, so the list follows
// them; a record of any other table is never read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "contracts/direct_reads.h"
#include "elements/element_tables.h"
#include "captions/layout_steps.h"
#include "elements/numbered_row_table.h"
#include "elements/port_row_table.h"
#include "elements/station_row_table.h"

namespace kds::tables_read {

// Table numbers above this are never read.
inline constexpr unsigned table_limit = 1124;

// Calls f(element, steps) for every row layout of the layout tables, element by element
// within each table: the steps of an element value, of a numbered list row (one call
// per row of a layout by repeat), of one entry of a paired list, of a station row after
// its call-number cell and of a trunk row after its port cell. A slot port row gives its
// value alone, read at (slot, port) as the row names them.
template <typename F>
constexpr void for_each_layout(F &&f) {
    using namespace element_tables;
    for (const value_row &r : value_rows)
        for (uint16_t e : r.elements) {
            const value_action &a = value_table[e];
            if (a.source == value_source::steps) f(e, std::span<const step>(a.steps.s.data(), a.steps.n));
        }
    for (const numbered_row_table::numbered_row &n : numbered_row_table::numbered_rows) {
        if (n.cells.size() != 0) f(n.element, std::span<const step>(n.cells));
        for (const steps &row : n.by_repeat) f(n.element, std::span<const step>(row));
    }
    for (const numbered_row_table::paired_list &p : numbered_row_table::paired_lists)
        for (uint16_t e : p.elements) {
            const auto entry = numbered_row_table::paired_entry(p);
            f(e, std::span<const step>(entry));
        }
    for (const station_row_table::station_layout &l : station_row_table::station_layouts)
        for (uint16_t e : l.elements) f(e, std::span<const step>(l.cells));
    for (const port_row_table::element_row &r : port_row_table::layouts::trunk_port_rows)
        f(r.element, std::span<const step>(r.cells));
    for (const port_row_table::element_row &r : port_row_table::layouts::trunk_module_rows)
        f(r.element, std::span<const step>(r.cells));
    for (const port_row_table::element_table &v : port_row_table::slot_port_values) {
        const step value[] = {notation::V(v.table, notation::row, notation::j)};
        f(v.element, std::span<const step>(value));
    }
}

// Calls f(element, step) for every value step of the layout tables, those of loop
// bodies included.
template <typename F>
constexpr void for_each_value_step(F &&f) {
    for_each_layout([&](uint16_t e, std::span<const step> s) {
        for_each_value(s, [&](const step &st, bool) { f(e, st); });
    });
}

// The forms in which each table is read (read_without_index ...), 0 for a table never read.
constexpr std::array<uint8_t, table_limit> make_read_forms() {
    std::array<uint8_t, table_limit> forms{};
    for_each_value_step([&](uint16_t, const step &st) { forms[st.a] |= read_form(st.b, st.c); });
    for (const direct_read &d : direct_reads) forms[d.table] |= d.forms;
    return forms;
}
inline constexpr auto read_forms = make_read_forms();

constexpr std::size_t count_read() {
    std::size_t n = 0;
    for (uint8_t f : read_forms) n += f != 0;
    return n;
}

// The tables read, in ascending order.
inline constexpr auto tables = [] {
    std::array<uint16_t, count_read()> list{};
    std::size_t k = 0;
    for (unsigned t = 0; t < table_limit; ++t)
        if (read_forms[t] != 0) list[k++] = static_cast<uint16_t>(t);
    return list;
}();

// True when the library reads records of `table`.
constexpr bool is_read(unsigned table) { return table < table_limit && read_forms[table] != 0; }

// The forms in which the library reads `table`; 0 when it never does.
constexpr uint8_t forms_read(unsigned table) { return table < table_limit ? read_forms[table] : 0; }

}  // namespace kds::tables_read
