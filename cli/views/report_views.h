// The views of the report command: the report as JSON Lines, as one HTML page or folded
// for a screen (--compact), each written line by line from the report's events as the
// report is rendered. One row each
// in report_view_command.cpp; the report's plain text is written by the command itself.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

#include "output/report_sink.h"
#include "view_choice.h"

namespace kds_cli {

using report_view = view;

// A view of the report: how to make its sink from the state, and how to finish it once
// the report was rendered (`rendered`: whole). finish returns false when a write failed.
struct report_view_row {
    view which;
    kds::report_sink (*make)(view_state &s);
    bool (*finish)(view_state &s, bool rendered);
};

std::span<const report_view_row> report_views();

// Render the report of the image `db` (mode 1: short) and write the view into `out` (left
// open). True when it was written whole; false when a write failed or the report has no
// such view. `name` names the image on the page and in the JSON.
bool write_report_view(view which, int mode, void *db, const char *name, std::FILE *out);

}  // namespace kds_cli
