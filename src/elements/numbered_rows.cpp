// Numbered list rows: the entry number followed by the entry's values in fixed columns.
#include <array>

#include "captions/absent_rows.h"
#include "captions/layout_steps.h"
#include "captions/step_pool.h"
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

// The numbered rows as a run reads them (see step_pool.h), made at compile time: the
// cells of every row, and the rows by repeat of a row laid out by repeat, by place.
struct numbered_place {
    step_place cells;
    uint8_t by_repeat_first;  // the row's first place in by_repeat
    uint8_t by_repeat_count;  // 0: one layout for every repeat
};

constexpr std::size_t numbered_step_count() {
    std::size_t n = 0;
    for (const numbered_row &row : numbered_rows) {
        n += row.cells.size();
        for (const steps &s : row.by_repeat) n += s.size();
    }
    return n;
}

constexpr std::size_t by_repeat_rows() {
    std::size_t n = 0;
    for (const numbered_row &row : numbered_rows) n += row.by_repeat.size();
    return n;
}
static_assert(by_repeat_rows() < 256);

struct numbered_layout {
    step_pool<numbered_step_count()> pool;
    std::array<numbered_place, std::size(numbered_rows)> rows{};
    std::array<step_place, by_repeat_rows()> by_repeat{};
};

constexpr numbered_layout make_numbered_layout() {
    numbered_layout layout;
    std::size_t repeats = 0;
    for (std::size_t k = 0; k < layout.rows.size(); ++k) {
        const numbered_row &row = numbered_rows[k];
        layout.rows[k] = {layout.pool.add(row.cells), static_cast<uint8_t>(repeats),
                          static_cast<uint8_t>(row.by_repeat.size())};
        for (const steps &s : row.by_repeat) layout.by_repeat[repeats++] = layout.pool.add(s);
    }
    return layout;
}
constexpr numbered_layout numbered_layouts = make_numbered_layout();

}  // namespace

void print_numbered_row(run_state &rs) {
    const uint16_t e = current_element(rs);
    if (e >= element_limit) return;
    const layout_entry &at = layout_lookup[e];
    switch (at.kind) {
    case layout_kind::row: {
        const numbered_place &n = numbered_layouts.rows[at.index];
        if (n.by_repeat_count == 0) {
            const step *cells = numbered_layouts.pool.first(n.cells);
            if (!write_absent_row(rs, absent_rows[at.index], cells)) run_steps(rs, cells, n.cells.count);
        } else if (rs.cursor.repeat_index < n.by_repeat_count) {
            const step_place row = numbered_layouts.by_repeat[n.by_repeat_first + rs.cursor.repeat_index];
            run_steps(rs, numbered_layouts.pool.first(row), row.count);
        }
        break;
    }
    case layout_kind::paired: print_paired_row(rs, paired_lists[at.index], at.position); break;
    case layout_kind::none: break;
    }
}

}  // namespace kds
