// The caption at the start of a report line, composed from the caption table for the
// element and repeat under the cursor.
#include "captions/caption_table.h"
#include "captions/captions.h"
#include "captions/layout_steps.h"
#include "run/feature_flags.h"

namespace kds {

// Append the caption of the element and repeat under the cursor at line_len: a setting
// line as its text and reference in 40 columns, a caption row as its composition for
// repeat 0 or for the later repeats. Rows under a feature flag write nothing while the
// flag is clear; the flag is read from the image at every call. The line is neither
// cleared nor ended here.
void compose_caption(run_state &rs) {
    using caption_table::caption_kind;
    const uint16_t e = current_element(rs);
    if (e >= caption_table::caption_lookup.size()) return;
    const caption_table::caption_entry c = caption_table::caption_lookup[e];
    switch (c.kind) {
    case caption_kind::setting:
        run_steps(rs, {notation::TR(c.arg)});
        break;
    case caption_kind::row: {
        const caption_table::caption_row &row = caption_table::caption_rows[c.arg];
        if (row.flag != 0 && !feature_flag(row.flag)) return;
        const bool later = rs.cursor.repeat_index != 0 && row.later.size() != 0;
        run_steps(rs, later ? row.later : row.first);
        break;
    }
    case caption_kind::none:
        break;
    }
}

}  // namespace kds
