// The tables the print library reads by number in its code, outside the value steps of
// its layout tables: the language, the feature flags, the modules, the station count,
// the keyed scan, and the records that a rendering reads besides its own. Together with
// the tables of the layout tables (elements/tables_read.h) they are every table of an
// image that the report can show or use.
#pragma once

#include <cstdint>

namespace kds {

struct direct_read {
    uint16_t table;
    const char *use;  // what the record is read for, as the reference of the report says it
};

// Tables read by number in code, in table order.
inline constexpr direct_read direct_reads[] = {
    // table  use
    {9,    "date order of the title line: 41 shows month.day.year, anything else day.month.year"},
    {10,   "report language: element 0 of record 0, numbered as the values show and 1 for English (US); without that record the report is in German"},
    {56,   "call number of a station index (the record at that index), wherever a call number is shown"},
    {57,   "entries of the eight-column lists of tables 4 and 78: record (value of 4 or 78, column 0-7)"},
    {72,   "licence codes: read again at the entry by the rendering of element 8"},
    {83,   "keyed dial strings of the station scan (element 19)"},
    {96,   "prefixes of tables 302 and 304: record (value, 0-9), the first that is not empty"},
    {124,  "station codes (element 36): element 0 of record (station, -)"},
    {132,  "records 0-3: stations left out of the station count"},
    {156,  "records (station, 0-7): entries that make a station count"},
    {157,  "records (station, 0-7): entries that make a station count"},
    {238,  "keyed names of the station scan (element 19)"},
    {250,  "service codes: read again at the entry by the rendering of element 11"},
    {260,  "shown for value 1 of table 24, at the same record"},
    {373,  "number list (element 22): records 0-999 that begin with a dial string"},
    {424,  "module type of a slot: element 0 of record (slot, -)"},
    {425,  "port numbers (table 411): slot of a port index"},
    {577,  "feature flags: record 2 (trunk module lines), record 3 (20 trunk lines of slot 0)"},
};

}  // namespace kds
