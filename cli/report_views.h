// The views of the report command: the report as JSON Lines, as one HTML page or folded
// for a screen, each written line by line from the report's events as the report is
// rendered.
#pragma once

#include <cstdint>
#include <cstdio>

namespace kds_cli {

enum class report_view : uint8_t { json, html, compact };

// Render the report of the image `db` (mode 1: short) and write the view into `out` (left
// open). Returns 1 when it was written whole, 0 when a write failed.
// `name` names the image on the page.
int write_report_view(report_view view, int mode, void *db, const char *name, std::FILE *out);

}  // namespace kds_cli
