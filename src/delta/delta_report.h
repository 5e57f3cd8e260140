// The delta report: both images rendered in lock-step, only differing lines written.
#pragma once

#include "run/run_state.h"

namespace kds {

// The whole of PrintDeltaKDS on the run state rs. Returns 1 when the delta report was
// written, 0 when its snapshots, file or output buffer cannot be had or a write failed.
int print_delta_report(run_state &rs, int mode, void *old_db, void *new_db, const char *old_name,
                       const char *new_name, const char *report_name);

}  // namespace kds
