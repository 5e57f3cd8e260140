// The check command: what an image file loads but the report cannot show as meant.
#pragma once

#include "command_line.h"

namespace kds_cli {

// check IMAGE... [-q]: checks each image ("-" for standard input) and lists its findings
// on standard output as "FILE:LINE:COLUMN: what" ("FILE: what" for one about the whole
// image); a file that does not load is named on standard error. -q writes no findings.
// Returns the exit status: 0 when every image is clean, 1 when there are findings, 2 when
// an image does not load (2 wins).
int run_check(const command_line &line);

}  // namespace kds_cli
