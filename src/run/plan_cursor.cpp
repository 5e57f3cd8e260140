/*
 * Walks the element cursor through the run's print plan: each new element gets its repeat count
 * and first index from set_repeat_count, and advance_cursor steps through the repeats before
 * moving to the next plan entry. It changes rs.cursor and, for the station scan, rs.scan_record
 * and rs.scan_ended.
 */
#include "contracts/db_access.h"
#include "run/feature_flags.h"
#include "run/repeat_counts.h"
#include "run/plan_cursor.h"

namespace kds {

void select_plan(run_state &rs) { rs.cursor.position = rs.plan.first; }

void set_repeat_count(run_state &rs) {
    uint16_t e = current_element(rs);
    // Element numbers beyond the repeat table repeat once from index 0.
    repeat_entry r = e < element_limit ? repeat_table[e] : repeat_entry{1, 0, repeat_rule::fixed};
    plan_cursor &c = rs.cursor;
    switch (r.rule) {
    case repeat_rule::fixed:
        c.repeat_count = r.count;
        c.repeat_index = r.start;
        break;
    case repeat_rule::scan:
        c.repeat_count = r.count;
        c.repeat_index = r.start;
        rs.scan_record = 0;
        rs.scan_ended = false;
        break;
    case repeat_rule::feature_ports:
        c.repeat_count = feature_flag(3) ? 20 : 1;
        c.repeat_index = 0;
        break;
    case repeat_rule::country:
        c.repeat_count = 1;
        c.repeat_index = static_cast<uint8_t>(db_rddtb_country_code());
        break;
    // The count set for the previous element stays; only the index restarts.
    case repeat_rule::unchanged:
        c.repeat_index = 0;
        break;
    }
}

bool advance_cursor(run_state &rs) {
    plan_cursor &c = rs.cursor;
    // The index runs from its start up to count - 1: element 100 (count 601, start 100) renders
    // indexes 100 to 600.
    if (c.repeat_index < static_cast<uint16_t>(c.repeat_count - 1)) {
        ++c.repeat_index;
        return true;
    }
    // On the plan's last entry the cursor is left unchanged.
    if (c.position == rs.plan.first + rs.plan.length - 1) return false;
    ++c.position;
    set_repeat_count(rs);
    return true;
}

}  // namespace kds
