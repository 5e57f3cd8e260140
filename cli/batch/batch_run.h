// The report and delta commands, each in its single form or as a run of many reports
// (-d DIR): the report of every image given, or the delta of every pair of images of one
// file name in two folders (--pairs), written into DIR by worker processes.
#pragma once

#include "command_line.h"

namespace kds_cli {

int run_report_command(const command_line &line);  // report IMAGE, or report IMAGE... -d DIR
int run_delta_command(const command_line &line);   // delta OLD NEW, or delta --pairs OLD NEW -d DIR

}  // namespace kds_cli
