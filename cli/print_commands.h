// The report, delta and textconv commands: load the images, let the print library write
// the report, and put it where the command line says.
#pragma once

#include "command_line.h"

namespace kds_cli {

int run_report(const command_line &line);  // report IMAGE
int run_delta(const command_line &line);   // delta OLD NEW
// textconv IMAGE: the full report as UTF-8 text for git's diff; for an image that does
// not load, the reason and the image file's own text, so that git shows every commit.
int run_textconv(const command_line &line);

// The exit status of a delta whose writing ended with `written_status`: by the difference
// (--exit-code, --quiet) exit_ok when the reports are the same, exit_differ when they
// differ and exit_trouble when anything went wrong; otherwise the writing's status.
int delta_exit_status(bool by_difference, int written_status, bool reports_differ);

}  // namespace kds_cli
