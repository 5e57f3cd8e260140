// The entries of the print library that its own tool calls beside PrintKDS and
// PrintDeltaKDS (they are not exported from the shared library): the report of an image
// to any sink, the comparison of two images to any sink, and the delta report into a
// stream the caller opened. Each runs as one call of the library, under the same lock as
// the two entry points and on the same run state; a call made from inside a running call
// does not run.
#pragma once

#include <cstdio>

#include "delta/delta_sink.h"
#include "output/report_sink.h"

namespace kds {

// The report of image `db` (mode as for PrintKDS) given line by line to `sink`. True
// when every line reached the sink; false when the sink ended the run or the call could
// not run (it was made from inside a running call).
bool print_report_to_sink(int mode, void *db, const report_sink &sink);

// The comparison of two images (as PrintDeltaKDS compares them) reported event by event
// to `sink`. True when it was reported whole; false when its snapshots or the room for
// a long title cannot be had, or the call could not run. `form` may name the files in the
// title otherwise (delta/delta_sink.h).
bool print_delta_to_sink(int mode, void *old_db, void *new_db, const char *old_name, const char *new_name,
                         const delta_sink &sink, const delta_form &form = {});

// The delta report of two images, as PrintDeltaKDS writes it, into `out` (flushed, left
// open); each event of the comparison is also given to `beside` where it is not null;
// `form` may name the title otherwise and mask the line ends of values
// (delta/delta_sink.h). True when it was written whole; false when a write failed or the
// call could not run.
bool print_delta_to_stream(int mode, void *old_db, void *new_db, const char *old_name, const char *new_name,
                           std::FILE *out, const delta_sink *beside = nullptr, const delta_form &form = {});

}  // namespace kds
