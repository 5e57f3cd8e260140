// The indexes at which the report reads the records of each table: what the index names of
// the value steps stand for in the list that holds them (the repeats of the element, the
// station index of a station row, the trunk index of a trunk row, the slot and port of a
// slot port row, the entry of a paired list, the pass of a loop), and the indexes at which
// the code reads tables by number. An index that the report takes from a value of another
// record can be any index.
#pragma once

#include <cstdint>
#include <span>

#include "contracts/direct_reads.h"
#include "elements/element_tables.h"
#include "elements/numbered_row_table.h"
#include "elements/port_row_table.h"
#include "elements/row_handlers.h"
#include "elements/station_row_table.h"
#include "elements/tables_read.h"
#include "run/repeat_counts.h"
#include "texts/texts.h"

namespace kds::indexes_read {

// Indexes first to last, both included.
struct index_span {
    uint16_t first;
    uint16_t last;
};

// Every index but 0xFFFF, which names no index.
inline constexpr index_span any_index = {0, 0xFFFE};
// An index taken from the low byte of a value.
inline constexpr index_span any_byte = {0, 0xFF};

// The repeat indexes of element e: from its start up to its count less 1. Elements 169
// and 170 repeat once at the low byte of the country code; elements whose count the
// element before left (262 to 264) have no value.
constexpr index_span repeats_of(uint16_t e) {
    const repeat_entry &g = repeat_table[e];
    if (g.rule == repeat_rule::country) return any_byte;
    if (g.rule == repeat_rule::unchanged) return any_index;
    const uint16_t count = g.rule == repeat_rule::feature_ports ? port_row_table::last_trunk - port_row_table::first_trunk + 1
                                                                 : g.count;
    return {g.start, static_cast<uint16_t>(count - 1)};
}

// The station indexes of the rows of a station row element: 0 to 123, or 144 to 163.
constexpr index_span stations_of(uint16_t e) {
    const index_span r = repeats_of(e);
    if (!station_row_table::is_high_index_element(e)) return r;
    return {station_row_table::first_high_index,
            static_cast<uint16_t>(station_row_table::first_high_index + r.last - r.first)};
}

inline constexpr index_span trunk_indexes = {0, port_row_table::last_trunk - port_row_table::first_trunk};
inline constexpr index_span port_slots = {1, port_row_table::last_slot};

// The most ports a slot port row looks at in a slot.
constexpr uint16_t most_slot_ports() {
    uint16_t most = 0;
    for (const port_row_table::port_count_row &c : port_row_table::port_counts) most = c.ports > most ? c.ports : most;
    return most;
}

// What the index names of the value steps of element e stand for, outside a loop.
struct index_names {
    index_span repeat;  // r
    index_span row;     // row: station index, trunk index, slot, or entry of a paired list
    index_span port;    // j of a slot port row: the port of the slot
    uint16_t position;  // list_position: the place of the element in its paired list group
};

constexpr index_names names_of(uint16_t e) {
    index_names n{repeats_of(e), any_index, any_index, 0};
    const element_tables::value_action &a = element_tables::value_table[e];
    if (a.source != element_tables::value_source::handler) return n;
    switch (a.handler) {
        case row_kind::station:
            n.row = stations_of(e);
            break;
        case row_kind::trunk_port:
        case row_kind::trunk_module:
            n.row = trunk_indexes;
            break;
        case row_kind::slot_port:
            n.row = port_slots;
            n.port = {0, static_cast<uint16_t>(most_slot_ports() - 1)};
            break;
        case row_kind::numbered: {
            const numbered_row_table::layout_entry &l = numbered_row_table::layout_lookup[e];
            if (l.kind != numbered_row_table::layout_kind::paired) break;
            n.row = {0, static_cast<uint16_t>(numbered_row_table::paired_lists[l.index].entries - 1)};
            n.position = l.position;
            break;
        }
        default:
            break;
    }
    return n;
}

// What one index argument of a value step stands for; false for no index. `loop` is the
// span of j in the loop that holds the step, or the port of a slot port row.
constexpr bool resolve(uint16_t index, const index_names &n, index_span loop, index_span &out) {
    const auto plus_trunk = [](index_span s) {
        return index_span{static_cast<uint16_t>(s.first + first_trunk_port), static_cast<uint16_t>(s.last + first_trunk_port)};
    };
    switch (index) {
        case idx_none: return false;
        case idx_repeat: out = n.repeat; return true;
        case idx_loop: out = loop; return true;
        case idx_row: out = n.row; return true;
        case idx_repeat_trunk: out = plus_trunk(n.repeat); return true;
        case idx_row_trunk: out = plus_trunk(n.row); return true;
        case numbered_row_table::list_position: out = {n.position, n.position}; return true;
        default: out = {index, index}; return true;
    }
}

// Calls f(table, first, has_first, second, has_second) for every value step of `s`, those
// of loop bodies with j over the loop's passes.
template <typename F>
constexpr void for_each_step_read(std::span<const step> s, const index_names &n, index_span loop, F &&f) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i].kind == step_kind::loop) {
            const std::span<const step> body = loop_body(s, i);
            for_each_step_read(body, n, index_span{s[i].a, s[i].b}, f);
            i += body.size();
        } else if (s[i].kind == step_kind::value) {
            index_span first{}, second{};
            const bool has_first = resolve(s[i].b, n, loop, first);
            const bool has_second = resolve(s[i].c, n, loop, second);
            f(s[i].a, first, has_first, second, has_second);
        }
    }
}

// The indexes at which the code reads a table by number, where they are not those of a
// value step: the first index, and the second for the tables read with both (no_second
// for the others).
struct direct_indexes {
    uint16_t table;
    index_span first;
    index_span second;
};
inline constexpr index_span no_second = {idx_none, idx_none};

inline constexpr uint16_t counted_stations = station_count_rule.stations_counted;

// The records of the feature flags: the flags that element values depend on.
constexpr index_span feature_records() {
    uint8_t low = 0xFF, high = 0;
    for (const element_tables::value_row &r : element_tables::value_rows)
        if (r.action.flag != 0) {
            low = r.action.flag < low ? r.action.flag : low;
            high = r.action.flag > high ? r.action.flag : high;
        }
    return {low, high};
}

inline constexpr direct_indexes direct_indexes_read[] = {
    // table                        first index                                   second index
    // The report language: record 0.
    {language_table_number,         {language_record, language_record},          no_second},
    // Call numbers of the station codes (element 36) and of the logical ports of slot ports
    // (element 182), besides those of the station rows. A call number that a value names
    // by its station index is no list of the report.
    {call_number_table,             {0, port_row_table::last_station_port},        no_second},
    // Entries of the eight columns of tables 4 and 78: at their value, columns 0 to 7.
    {57,                            any_index,                                     {0, 7}},
    // Licence and service codes, read again at the entry by elements 8 and 11; the amount
    // format at record 0.
    {72,                            repeats_of(8),                                 no_second},
    {250,                           repeats_of(11),                                no_second},
    // Prefixes of tables 302 and 304: at their value, entries 0 to 9.
    {96,                            any_index,                                     {0, 9}},
    {station_row_table::code_table, repeats_of(36),                                no_second},
    {station_count_rule.excluded_table, {0, station_count_rule.excluded_records - 1}, no_second},
    {station_count_rule.entry_tables[0], {0, counted_stations - 1}, {0, station_count_rule.entries_per_station - 1}},
    {station_count_rule.entry_tables[1], {0, counted_stations - 1}, {0, station_count_rule.entries_per_station - 1}},
    // Shown for value 1 of table 24, at the record of table 24 (element 259).
    {260,                           repeats_of(259),                               no_second},
    {station_row_table::number_list_table, repeats_of(22),                        no_second},
    // The module of a slot: slots 0 to 6 of the port rows, and the slot that a port
    // number's record names in the low byte of a value.
    {port_row_table::module_table,  any_byte,                                      no_second},
    // Port numbers: at a value of table 411 or 656.
    {425,                           any_index,                                     no_second},
    {577,                           feature_records(),                             no_second},
};

// Every table the code reads by number with an index has its indexes here.
constexpr bool direct_reads_have_indexes() {
    for (const direct_read &d : direct_reads) {
        if ((d.forms & (read_first_index | read_both_indexes)) == 0) continue;
        bool found = false;
        for (const direct_indexes &x : direct_indexes_read) found = found || x.table == d.table;
        if (!found) return false;
    }
    return true;
}
static_assert(direct_reads_have_indexes(), "a table read by number has no indexes");

// Calls f(table, first, has_first, second, has_second) for every read of a table: each
// value step of the layout tables in its list, and the reads by number of the code.
template <typename F>
constexpr void for_each_read(F &&f) {
    tables_read::for_each_layout([&](uint16_t e, std::span<const step> s) {
        const index_names n = names_of(e);
        for_each_step_read(s, n, n.port, f);
    });
    for (const direct_indexes &d : direct_indexes_read)
        f(d.table, d.first, true, d.second, d.second.first != no_second.first);
    // Station rows read the call number of their station index.
    for (const station_row_table::station_layout &l : station_row_table::station_layouts)
        for (uint16_t e : l.elements) f(call_number_table, stations_of(e), true, any_index, false);
}

}  // namespace kds::indexes_read
