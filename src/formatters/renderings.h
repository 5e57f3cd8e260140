// Renderings of the table value formatter: how the record of each table number is shown
// in its column. format_table_value reads the record and hands it to the rendering of its
// table; the catalogues of enumerated values, numbers and strings, and composite values
// provide the renderings and list them in rendering_table.cpp.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "run/run_state.h"

namespace kds {

// One record as format_table_value has read it.
struct table_read {
    uint16_t table;
    uint16_t idx1;          // the indexes as passed; a few tables take a selector in them
    uint16_t idx2;
    uint8_t count;          // the read count, 1 to 255
    const uint8_t *record;  // record_buf, or the buffer of an amount or of a keyed entry
};

// How format_table_value reads the record of a table.
enum class record_read : uint8_t {
    by_indexes,  // the record at the indexes, into the record buffer
    amount,      // one 32-bit amount
    by_key,      // the entry at the station scan position, read by its key whatever the indexes say
};

// A rendering appends the value of the record to the line and returns the formatter's
// result: the characters appended, a fixed width, or the read count.
using rendering = uint8_t (*)(run_state &rs, const table_read &read);

// The columns a rendering writes for (table, idx1, idx2) whenever it writes anything; 0
// when that count varies with the value, or when it never writes.
using width_rule = uint8_t (*)(uint16_t table, uint16_t idx1, uint16_t idx2);

// A rendering that always writes W columns when it writes anything.
template <uint8_t W>
uint8_t fixed_columns(uint16_t, uint16_t, uint16_t) {
    return W;
}

// One rendering, the table numbers it serves, the width of what it writes (null: a
// width that varies with the value) and how their records are read; a null rendering
// leaves those tables without one. A rendering that serves several tables tells them
// apart by read.table.
struct rendering_group {
    rendering render;
    std::initializer_list<uint16_t> tables;
    width_rule width = nullptr;
    record_read read = record_read::by_indexes;
};

// Table numbers that can have a rendering.
inline constexpr unsigned first_rendered_table = 4;
inline constexpr unsigned last_rendered_table = 1123;

// The rendering of `table`, or nullptr when the table has none.
rendering rendering_of(int table);

// The width rule of the rendering of `table`, or nullptr when the width varies or the
// table has no rendering.
width_rule width_rule_of(int table);

// How the record of `table` is read: by its indexes for a table without a rendering.
record_read record_read_of(int table);

}  // namespace kds
