// The check command: what an image file loads but cannot mean.
#pragma once

#include "command_line.h"

namespace kds_cli {

// check IMAGE...: loads each image ("-" for standard input) and lists on standard output,
// as "FILE:LINE: what", the statements that load but that no report can show: records of
// tables the print library never reads, records with indexes where it reads their table
// without (or the other way round), and strings holding control characters. A file that
// does not load is named on standard error. Returns the exit status: 0 when every image
// is clean, 1 when there are findings, 2 when an image does not load (2 wins).
int run_check(const command_line &line);

}  // namespace kds_cli
