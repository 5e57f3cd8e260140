// A report run: the image selected, the run prepared and begun, and every element and
// repeat of the plan rendered and handed to a sink, line by line.
#pragma once

#include "output/report_sink.h"
#include "run/run_state.h"

namespace kds {

// Render the report of image `db` (mode 1: the short plan, otherwise the full plan) on
// the run state rs and give each line to `sink`. Returns false when the sink ended the
// run before its last line.
bool render_report(run_state &rs, int mode, void *db, const report_sink &sink);

}  // namespace kds
