// The two steps every side of a report run starts with: the preparation of the run and
// the composition of its first line.
#pragma once

#include "run/run_state.h"

namespace kds {

// Choose the plan by mode (1: short plan, otherwise full), bind the texts, select the
// plan and set aux to 0.
void prepare_run(run_state &rs, int mode);

// Compose CR LF and element 0 into the line buffer and leave the cursor on the plan's
// second entry.
void begin_report(run_state &rs);

}  // namespace kds
