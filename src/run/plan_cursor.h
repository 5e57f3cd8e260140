// The element cursor over the print plan.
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

// True when the cursor stands on the last repeat of its element.
inline bool on_last_repeat(const run_state &rs) {
    return rs.cursor.repeat_index == static_cast<uint16_t>(rs.cursor.repeat_count - 1);
}

}  // namespace kds
