// The report and delta commands: load the images, let the print library write the
// report, and put it where the command line says.
#pragma once

#include "command_line.h"

namespace kds_cli {

int run_report(const command_line &line);  // report IMAGE
int run_delta(const command_line &line);   // delta OLD NEW

}  // namespace kds_cli
