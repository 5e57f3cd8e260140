#include "elements/elements.h"
#include "output/line_buffer.h"
#include "run/report_run.h"

namespace kds {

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
