// The element renderer: the caption, the value and the line ends of the element and
// repeat under the cursor.
#include "captions/captions.h"
#include "captions/heading_columns.h"
#include "captions/layout_steps.h"
#include "elements/element_tables.h"
#include "elements/elements.h"
#include "output/cell_recorder.h"
#include "output/line_buffer.h"
#include "run/feature_flags.h"
#include "run/plan_cursor.h"

namespace kds {

namespace {

using element_tables::group_end;
using element_tables::group_end_rule;
using element_tables::value_action;
using element_tables::value_source;

// Write the value of an element; a flagged value only while its feature flag is set.
void write_value(run_state &rs, const value_action &a) {
    if (a.flag != 0 && !feature_flag(a.flag)) return;
    switch (a.source) {
    case value_source::steps: run_steps(rs, a.steps.s.data(), a.steps.n); break;
    case value_source::handler: row_handler_of(a.handler)(rs); break;
    default: break;
    }
}

// Whether the element takes its group line end on this line. The repeat index is read
// as the value left it: a handler that moved it onto the last repeat ends the group here.
bool takes_group_end(const run_state &rs, const group_end_rule &g) {
    switch (g.when) {
    case group_end::always: return true;
    case group_end::last_repeat: return (g.flag == 0 || feature_flag(g.flag)) && on_last_repeat(rs);
    case group_end::none: break;
    }
    return false;
}

}  // namespace

void render_element_line(run_state &rs) {
    const uint16_t e = current_element(rs);
    if (!keeps_line(e)) rs.line_len = 0;
    clear_line_records(rs);
    compose_caption(rs);
    if (e < element_limit) {
        write_value(rs, element_tables::value_table[e]);
        if (takes_group_end(rs, element_tables::group_end_table[e])) end_line(rs);
    }
    end_line(rs);
    note_heading_line(rs);
    check_line_canary(rs);
}

}  // namespace kds
