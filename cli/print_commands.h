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

}  // namespace kds_cli
