// The delta report: both images rendered in lock-step, only differing lines written.
#pragma once

#include <cstdio>

#include "delta/delta_sink.h"
#include "run/run_state.h"

namespace kds {

// The whole of PrintDeltaKDS on the run state rs. True when the delta report was
// written; false when its snapshots, file or output buffer cannot be had or a write failed.
bool print_delta_report(run_state &rs, int mode, void *old_db, void *new_db, const char *old_name,
                        const char *new_name, const char *report_name);

// The same delta report written into `out`, a stream the caller opened: flushed at the
// end and left open; each event is also given to `beside` where it is not null, and
// `form` may name the title otherwise and mask the line ends of values. True when it was
// written whole; false when its snapshots or output buffer cannot be had or a write
// failed.
bool print_delta_stream(run_state &rs, int mode, void *old_db, void *new_db, const char *old_name,
                        const char *new_name, std::FILE *out, const delta_sink *beside = nullptr,
                        const delta_form &form = {});

// The same comparison reported to `sink` instead of a report file: the title block,
// then each difference as an event. True when it was reported whole; false when the
// snapshots or the room for a long title cannot be had. `form` may name the files in the
// title otherwise.
bool report_delta(run_state &rs, int mode, void *old_db, void *new_db, const char *old_name,
                  const char *new_name, const delta_sink &sink, const delta_form &form = {});

}  // namespace kds
