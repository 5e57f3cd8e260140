#include "elements/run_start.h"

#include "captions/heading_columns.h"
#include "elements/elements.h"
#include "output/line_buffer.h"
#include "run/print_plans.h"
#include "run/plan_cursor.h"
#include "texts/texts.h"

namespace kds {

void prepare_run(run_state &rs, int mode) {
    rs.plan = mode == 1 ? print_plan{short_plan.data(), short_plan.size()}
                        : print_plan{full_plan.data(), full_plan.size()};
    bind_text_tables(rs);
    select_plan(rs);
    rs.cursor.aux = 0;
    clear_heading_columns(rs);
}

void begin_report(run_state &rs) {
    rs.line_len = 0;
    end_line(rs);
    set_repeat_count(rs);
    render_element_line(rs);  // element 0 keeps the CR LF in front of its line
    // The first element is rendered exactly once, whatever its repeat count.
    ++rs.cursor.position;
    set_repeat_count(rs);
}

}  // namespace kds
