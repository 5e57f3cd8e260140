// The report run: the element cursor over the print plan, the preparation of a run
// and the composition of its first line.
#pragma once

#include <cstdint>

#include "run/run_state.h"

namespace kds {

// Point the cursor at the first entry of the run's plan.
void select_plan(run_state &rs);

// Give the element under the cursor its repeat count and first repeat index.
void set_repeat_count(run_state &rs);

// Step to the next repeat or the next element. False when the plan is exhausted;
// the cursor then stays where it is.
bool advance_cursor(run_state &rs);

// Choose the plan by mode (1: short plan, otherwise full), bind the texts, select the
// plan and set aux to 0.
void prepare_run(run_state &rs, int mode);

// Compose CR LF and element 0 into the line buffer and leave the cursor on the plan's
// second entry.
void begin_report(run_state &rs);

// True when the cursor stands on the last repeat of its element.
inline bool on_last_repeat(const run_state &rs) {
    return rs.cursor.repeat_index == static_cast<uint16_t>(rs.cursor.repeat_count - 1);
}

}  // namespace kds
