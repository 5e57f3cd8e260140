// Numbered list rows: the entry number followed by the entry's values in fixed columns.
#include <array>

#include "captions/absent_rows.h"
#include "captions/layout_steps.h"
#include "elements/element_tables.h"
#include "elements/numbered_row_table.h"
#include "elements/row_handlers.h"
#include "formatters/primitives.h"
#include "output/line_buffer.h"

namespace kds {

namespace {

using namespace numbered_row_table;

// The index of a paired-list value: the element's place in its group for list_position,
// the others as the steps resolve them (`row` is the entry).
constexpr uint16_t paired_index(uint16_t idx, uint8_t position) { return idx == list_position ? position : idx; }

// One line of a paired list: the entries 2r and 2r + 1, up to the list's entry count.
void print_paired_row(run_state &rs, const paired_list &p, uint8_t position) {
    std::array<step, 4> entry = paired_entry(p);
    for (step &st : entry) {
        if (st.kind != step_kind::value) continue;
        st.b = paired_index(st.b, position);
        st.c = paired_index(st.c, position);
    }
    const unsigned first = 2u * rs.cursor.repeat_index;
    for (unsigned e = first; e < first + 2; ++e) {
        if (e == p.entries) return;
        put_byte_number(rs, e + 1, paired_number_width, align_left);
        run_steps(rs, entry.data(), entry.size(), static_cast<uint16_t>(e));
    }
}

// The rows of the numbered lists laid out for values that all have no record, made at
// compile time; a row chosen by repeat is run step by step.
constexpr std::array<absent_row, std::size(numbered_rows)> make_absent_rows() {
    std::array<absent_row, std::size(numbered_rows)> rows{};
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const numbered_row &n = numbered_rows[k];
        if (n.by_repeat.empty()) rows[k] = lay_out_absent_row(std::span<const step>(n.cells.begin(), n.cells.size()));
    }
    return rows;
}
constexpr auto absent_rows = make_absent_rows();

}  // namespace

void print_numbered_row(run_state &rs) {
    const uint16_t e = current_element(rs);
    if (e >= element_limit) return;
    const layout_entry &at = layout_lookup[e];
    switch (at.kind) {
    case layout_kind::row: {
        const numbered_row &n = numbered_rows[at.index];
        if (n.by_repeat.empty()) {
            if (!write_absent_row(rs, absent_rows[at.index], n.cells.begin())) run_steps(rs, n.cells);
        }
        else if (rs.cursor.repeat_index < n.by_repeat.size()) run_steps(rs, n.by_repeat[rs.cursor.repeat_index]);
        break;
    }
    case layout_kind::paired: print_paired_row(rs, paired_lists[at.index], at.position); break;
    case layout_kind::none: break;
    }
}

}  // namespace kds
