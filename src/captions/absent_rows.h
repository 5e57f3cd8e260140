// Rows whose values all have no record, laid out at compile time. Most rows of the long
// numbered lists show no value at all: their text is then the entry number followed by
// what the row's steps write for values that append nothing (the padding of each column,
// the hyphens of a column shown as empty), and one empty value cell per value. That text
// and those cells depend only on the steps, so they are made once, when the library is
// built; a rendering reads the row's records, and when none exists it writes the entry
// number and copies the rest. Rows with a text of the report's language, or with a value
// that keeps its column by the width of its rendering, are always run step by step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "captions/layout_steps.h"
#include "run/line_records.h"
#include "run/run_state.h"

namespace kds {

// What an index of a cell counts from: nothing (a constant), the repeat index, or the
// row index that a row handler passes (the station index of a station row).
enum class index_base : uint8_t { constant, repeat, row };

// An empty value cell of the row: the cell with its start in the row's text after the
// lead, the hyphens that fill its column in its length, and the record it names; an
// index that counts from the repeat or row index holds what is added to it (0, or 124
// for the first logical trunk port).
struct absent_cell {
    value_cell cell;
    index_base idx1_base;
    index_base idx2_base;
};

// The text of a row whose values all have no record, after its lead (an entry-number
// step, written when the row is written), and its cells. `usable` is false for a row
// that must be run step by step.
struct absent_row {
    bool usable = false;
    bool lead = false;  // the first step is the entry number
    uint8_t length = 0;
    uint8_t cell_count = 0;
    uint8_t bytes[line_width]{};
    absent_cell cells[max_cells]{};
};

namespace absent_row_layout {

constexpr bool is_entry_step(step_kind k) {
    return k == step_kind::entry2 || k == step_kind::entry2s || k == step_kind::entry1 || k == step_kind::entry_left ||
           k == step_kind::entry_byte || k == step_kind::entry_right;
}

// The tables format_table_value reads into a buffer of their own (an amount, a keyed
// entry): their rows are run step by step.
constexpr bool has_own_buffer(uint16_t table) { return table == 8 || table == 74 || table == 83 || table == 238; }

struct layout {
    absent_row row{};
    uint8_t n = 0;  // the column count of the steps, as run_steps keeps it
};

constexpr void put(layout &l, uint8_t c, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        if (l.row.length == line_width) {
            l.row.usable = false;
            return;
        }
        l.row.bytes[l.row.length++] = c;
    }
}

// Hyphens until the column count reaches w; they belong to the last cell, which ends here.
constexpr void fill_hyphens(layout &l, unsigned w) {
    if (l.n >= w) return;
    const unsigned k = w - l.n;
    put(l, '-', k);
    if (l.row.cell_count != 0) {
        value_cell &c = l.row.cells[l.row.cell_count - 1].cell;
        if (c.start + c.length + k == l.row.length) c.length = static_cast<uint16_t>(c.length + k);
    }
    l.n = static_cast<uint8_t>(w);
}

// An index of a value step as the cell holds it: the loop index resolved, an index that
// counts from the repeat or row index as what is added to it.
constexpr uint16_t cell_index(uint16_t idx, uint16_t j) {
    switch (idx) {
    case idx_loop: return j;
    case idx_repeat:
    case idx_row: return 0;
    case idx_repeat_trunk:
    case idx_row_trunk: return first_trunk_port;
    default: return idx;
    }
}
constexpr index_base base_of(uint16_t idx) {
    return idx == idx_repeat || idx == idx_repeat_trunk ? index_base::repeat
           : idx == idx_row || idx == idx_row_trunk     ? index_base::row
                                                        : index_base::constant;
}

// The steps s as run_one runs them with every value absent.
constexpr void lay_out(layout &l, std::span<const step> s, bool followed, uint16_t j) {
    for (std::size_t i = 0; i < s.size() && l.row.usable; ++i) {
        const step &st = s[i];
        switch (st.kind) {
        case step_kind::spaces: put(l, ' ', st.a); break;
        case step_kind::literal: put(l, static_cast<uint8_t>(st.a), 1); break;
        case step_kind::value:
            if (has_own_buffer(st.a) || keeps_column(s, i, followed) ||
                l.row.cell_count == max_cells) {
                l.row.usable = false;
                break;
            }
            l.row.cells[l.row.cell_count++] = {
                value_cell{l.row.length, 0, {st.a, cell_index(st.b, j), cell_index(st.c, j)},
                           {no_table, 0xFFFF, 0xFFFF}, false, false},
                base_of(st.b), base_of(st.c)};
            l.n = 0;
            break;
        case step_kind::pad: put(l, ' ', st.a > l.n ? st.a - l.n : 0); break;
        case step_kind::pad_if_value:
            if (l.n != 0) put(l, ' ', st.a > l.n ? st.a - l.n : 0);
            break;
        case step_kind::hyphens_to: fill_hyphens(l, st.a); break;
        case step_kind::hyphens_if_empty:
            if (l.n == 0) fill_hyphens(l, st.a);
            break;
        case step_kind::loop: {
            const std::span<const step> body = loop_body(s, i);
            const bool after = writes_more(s, i + 1 + body.size(), followed);
            for (unsigned pass = st.a; pass <= st.b; ++pass) lay_out(l, body, pass < st.b || after, static_cast<uint16_t>(pass));
            i += body.size();
            break;
        }
        default: l.row.usable = false; break;  // texts, references, line ends, entry numbers inside the row
        }
    }
}

}  // namespace absent_row_layout

// The absent-value layout of the steps of one row.
constexpr absent_row lay_out_absent_row(std::span<const step> s) {
    absent_row_layout::layout l;
    l.row.usable = true;
    if (!s.empty() && absent_row_layout::is_entry_step(s[0].kind)) {
        l.row.lead = true;
        s = s.subspan(1);
    }
    absent_row_layout::lay_out(l, s, false, 0);
    if (l.row.cell_count == 0) l.row.usable = false;  // nothing to read: run it as it is
    return l.row;
}

// Write the row from its layout when none of its values has a record: the lead step, then
// the text and the empty cells; `row_index` is what idx_row stands for. Returns false,
// having written nothing, when a value has a record or the row would not fit on the line;
// the row is then run step by step.
bool write_absent_row(run_state &rs, const absent_row &row, const step *lead, uint16_t row_index = 0);

}  // namespace kds
