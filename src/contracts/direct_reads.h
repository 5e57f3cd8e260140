// The tables the print library reads by number in its code, outside the value steps of
// its layout tables: the language, the feature flags, the modules, the station count,
// the keyed scan, and the records that a rendering reads besides its own. Together with
// the tables of the layout tables (elements/tables_read.h) they are every table of an
// image that the report can show or use.
#pragma once

#include <cstdint>

namespace kds {

// How a table is read, as a set of bits: without indexes, with the first index only, with
// both indexes. A record of the table is read only when it has one of these forms.
inline constexpr uint8_t read_without_index = 1;  // rec TABLE - -
inline constexpr uint8_t read_first_index = 2;    // rec TABLE I -
inline constexpr uint8_t read_both_indexes = 4;   // rec TABLE I J

// The form of a read with these indexes; 0xFFFF is no index.
constexpr uint8_t read_form(uint16_t idx1, uint16_t idx2) {
    return idx2 != 0xFFFF ? read_both_indexes : idx1 != 0xFFFF ? read_first_index : read_without_index;
}

// Table of the call numbers: record (station index, -) holds the dial digits of the station.
inline constexpr uint16_t call_number_table = 56;

// The forms in the order they are named, each with its indexes as an image file writes
// them (I and J for indexes, - for none).
struct read_form_name {
    uint8_t form;
    const char *indexes;
};
inline constexpr read_form_name read_form_names[] = {
    {read_without_index, "- -"},
    {read_first_index,   "I -"},
    {read_both_indexes,  "I J"},
};

struct direct_read {
    uint16_t table;
    uint8_t forms;    // read_without_index, read_first_index, read_both_indexes
    const char *use;  // what the record is read for, as the reference of the report says it
};

// Tables read by number in code, in table order (56 is call_number_table).
inline constexpr direct_read direct_reads[] = {
    // table  read as             use
    {9,    read_without_index, "date order of the title line: 41 shows month.day.year, anything else day.month.year"},
    {10,   read_first_index,   "report language: element 0 of record 0, numbered as the values show and 1 for "
                               "English (US); without that record the report is in German"},
    // A station index of 0xFFFF that a value hands on untested reads the record without index.
    {56,   read_first_index | read_without_index,
                               "call number of a station index (the record at that index), wherever a call number "
                               "is shown"},
    {57,   read_both_indexes,  "entries of the eight-column lists of tables 4 and 78: record (value of 4 or 78, "
                               "column 0-7)"},
    {72,   read_first_index,   "licence codes: read again at the entry by the rendering of element 8"},
    {83,   read_without_index, "keyed dial strings of the station scan (element 19)"},
    {96,   read_both_indexes,  "prefixes of tables 302 and 304: record (value, 0-9), the first that is not empty"},
    {124,  read_first_index,   "station codes (element 36): element 0 of record (station, -)"},
    {132,  read_first_index,   "records 0-3: stations left out of the station count"},
    {156,  read_both_indexes,  "records (station, 0-7): entries that make a station count"},
    {157,  read_both_indexes,  "records (station, 0-7): entries that make a station count"},
    {238,  read_without_index, "keyed names of the station scan (element 19)"},
    {250,  read_first_index,   "service codes: read again at the entry by the rendering of element 11"},
    {260,  read_first_index,   "shown for value 1 of table 24, at the same record"},
    {373,  read_first_index,   "number list (element 22): records 0-999 that begin with a dial string"},
    {424,  read_first_index,   "module type of a slot: element 0 of record (slot, -)"},
    // A port index of 0xFFFF in table 411 reads the record without index.
    {425,  read_first_index | read_without_index,
                               "port numbers (tables 411 and 656): slot and port of a port index"},
    {577,  read_first_index,   "feature flags: record 2 (trunk module lines), record 3 (20 trunk lines of slot 0)"},
};

}  // namespace kds
