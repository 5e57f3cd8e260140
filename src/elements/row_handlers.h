// Row handlers of the list elements: each writes the value of one repeat of its element
// after the caption. The scan, list and port handlers may move the cursor's repeat index
// forward to the entry they print, or onto the last repeat when their data runs out.
#pragma once

#include <cstddef>
#include <cstdint>

#include "run/run_state.h"

namespace kds {

// Station rows (station_rows.cpp).
void print_station_row(run_state &rs);       // call number of a station index and its values
void print_scan_row(run_state &rs);          // element 19: next entry of the keyed scan of table 83
void print_number_list_row(run_state &rs);   // element 22: next non-empty entry of table 373
void print_station_code_row(run_state &rs);  // element 36: next station with a table-124 code

// Trunk rows (trunk_rows.cpp).
void print_trunk_port_row(run_state &rs);    // next port in the trunk range
void print_trunk_module_row(run_state &rs);  // the same, on modules of the trunk module types

// Slot rows (slot_rows.cpp).
void print_slot_port_row(run_state &rs);  // next port of a slot with a physical port number
void print_module_row(run_state &rs);     // element 292: next slot with a named module

// Numbered list rows (numbered_rows.cpp).
void print_numbered_row(run_state &rs);  // entry number and the entry's values

// Station count (station_count.cpp). A station counts when it has a device, is not one of
// the stations that records 0 to 3 of table 132 exclude, and has an entry (element 0 not
// 0) in table 156 or 157 at (station, 0 to 7); stations 0 to 122 are looked at.
struct station_count_reads {
    uint16_t excluded_table;
    uint16_t excluded_records;
    uint16_t stations_counted;
    uint16_t entry_tables[2];
    uint16_t entries_per_station;
};
inline constexpr station_count_reads station_count_rule = {132, 4, 123, {156, 157}, 8};

// Number of stations 0 to 122 that have a device, are not excluded by table 132 and have
// an entry in table 156 or 157.
uint8_t count_stations();
// Element 77: the station count in decimal digits, unpadded.
void print_station_count(run_state &rs);

// ---- Registry ---------------------------------------------------------------------

// The kinds of row, one for each row handler: the value table names the handler of a
// list element by its kind, and what is said of a handler elsewhere (the report
// reference) is kept by kind, so that a new handler without it fails to build.
enum class row_kind : uint8_t {
    station,
    scan,
    number_list,
    station_code,
    trunk_port,
    trunk_module,
    slot_port,
    module,
    numbered,
    station_count,
};

using row_handler = void (*)(run_state &rs);

struct row_handler_row {
    row_kind kind;
    row_handler handler;
};

// The handler of each kind, in the order of the kinds.
inline constexpr row_handler_row row_handlers[] = {
    {row_kind::station,       print_station_row},
    {row_kind::scan,          print_scan_row},
    {row_kind::number_list,   print_number_list_row},
    {row_kind::station_code,  print_station_code_row},
    {row_kind::trunk_port,    print_trunk_port_row},
    {row_kind::trunk_module,  print_trunk_module_row},
    {row_kind::slot_port,     print_slot_port_row},
    {row_kind::module,        print_module_row},
    {row_kind::numbered,      print_numbered_row},
    {row_kind::station_count, print_station_count},
};

// Whether rows[k] stands for kind k, for every kind up to `last`, and no row more.
template <typename Row, std::size_t N>
constexpr bool one_row_per_kind(const Row (&rows)[N], row_kind last) {
    if (N != static_cast<std::size_t>(last) + 1) return false;
    for (std::size_t k = 0; k < N; ++k)
        if (rows[k].kind != static_cast<row_kind>(k)) return false;
    return true;
}
static_assert(one_row_per_kind(row_handlers, row_kind::station_count));

inline row_handler row_handler_of(row_kind k) { return row_handlers[static_cast<std::size_t>(k)].handler; }

}  // namespace kds
