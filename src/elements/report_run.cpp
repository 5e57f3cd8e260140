#include "elements/report_run.h"

#include "captions/sections.h"
#include "contracts/db_access.h"
#include "elements/elements.h"
#include "elements/run_start.h"
#include "run/plan_cursor.h"

namespace kds {

namespace {

// Give the text in the line buffer to the sink as the line of `element`, repeat
// `repeat`, with its records. An element that wrote nothing gives no line.
bool hand_over(run_state &rs, uint16_t element, uint16_t repeat, const report_sink &sink) {
    if (rs.line_len == 0) return true;
    return sink.line(sink.context, report_line{element, repeat, rs.line_buf, rs.line_len, section_of(element),
                                               is_context_element(element), starts_heading_group(element, repeat),
                                               &rs.records, &rs.columns});
}

}  // namespace

bool render_report(run_state &rs, int mode, void *db, const report_sink &sink) {
    set_db_ptr(db);
    prepare_run(rs, mode);
    announce_sections(rs, sink.section, sink.context);
    // The first line (CR LF, then element 0) is composed before the cursor moves on.
    const uint16_t first_element = current_element(rs);
    begin_report(rs);
    if (!hand_over(rs, first_element, 0, sink)) return false;
    do {
        render_element_line(rs);
        // The repeat the line was rendered at: list handlers step past empty records.
        if (!hand_over(rs, current_element(rs), rs.cursor.repeat_index, sink)) return false;
    } while (advance_cursor(rs));
    return true;
}

}  // namespace kds
