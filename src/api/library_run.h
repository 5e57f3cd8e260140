// The run state of the library: one run at a time, for the call that holds the call lock.
#pragma once

#include "run/run_state.h"

namespace kds {

// The library's run state, reset, for a call that has entered its call_scope.
run_state &fresh_run();

}  // namespace kds
