// The caption at the start of a report line, composed from the caption table for the
// element and repeat under the cursor.
#include <array>

#include "captions/caption_table.h"
#include "captions/captions.h"
#include "captions/layout_steps.h"
#include "captions/step_pool.h"
#include "output/cell_recorder.h"
#include "run/feature_flags.h"

namespace kds {

namespace {

// The caption of element e on repeat r: a setting line (its text and reference in 40
// columns), or a caption row's composition for repeat 0 or for the later repeats, with
// the row's feature flag (0: none). No steps: the element has no caption.
struct caption_steps {
    uint16_t setting_text;  // a setting line's text, or idx_none
    const step *first;
    std::size_t count;
    uint8_t flag;
};

// The caption rows as a run reads them (see step_pool.h): both compositions of every
// row by place, made at compile time from the caption table.
struct caption_place {
    step_place first;
    step_place later;
    uint8_t flag;
};

constexpr std::size_t caption_step_count() {
    std::size_t n = 0;
    for (const caption_table::caption_row &row : caption_table::caption_rows) n += row.first.size() + row.later.size();
    return n;
}

struct caption_layout {
    step_pool<caption_step_count()> pool;
    std::array<caption_place, std::size(caption_table::caption_rows)> rows{};
};

constexpr caption_layout make_caption_layout() {
    caption_layout layout;
    for (std::size_t i = 0; i < layout.rows.size(); ++i) {
        const caption_table::caption_row &row = caption_table::caption_rows[i];
        const step_place first = layout.pool.add(row.first);
        layout.rows[i] = {first, layout.pool.add(row.later), row.flag};
    }
    return layout;
}
constexpr caption_layout caption_layouts = make_caption_layout();

caption_steps caption_of(uint16_t e, uint16_t r) {
    using caption_table::caption_kind;
    caption_steps c{idx_none, nullptr, 0, 0};
    if (e >= caption_table::caption_lookup.size()) return c;
    const caption_table::caption_entry entry = caption_table::caption_lookup[e];
    if (entry.kind == caption_kind::setting) {
        c.setting_text = entry.arg;
        c.count = 1;
    } else if (entry.kind == caption_kind::row) {
        const caption_place &row = caption_layouts.rows[entry.arg];
        const step_place s = r != 0 && row.later.count != 0 ? row.later : row.first;
        c = {idx_none, caption_layouts.pool.first(s), s.count, row.flag};
    }
    return c;
}

void run_caption(run_state &rs, const caption_steps &c) {
    begin_caption(rs);
    if (c.setting_text != idx_none)
        run_steps(rs, {notation::TR(c.setting_text)});
    else
        run_steps(rs, c.first, c.count);
    end_caption(rs);
}

}  // namespace

// Append the caption of the element and repeat under the cursor at line_len. Rows under
// a feature flag write nothing while the flag is clear; the flag is read from the image
// at every call. The line is neither cleared nor ended here.
void compose_caption(run_state &rs) {
    const caption_steps c = caption_of(current_element(rs), rs.cursor.repeat_index);
    if (c.count == 0 || (c.flag != 0 && !feature_flag(c.flag))) return;
    run_caption(rs, c);
}

void compose_caption_of(run_state &rs, uint16_t element, uint16_t repeat) {
    const caption_steps c = caption_of(element, repeat);
    if (c.count != 0) run_caption(rs, c);
}

}  // namespace kds
