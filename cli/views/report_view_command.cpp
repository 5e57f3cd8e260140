// The views of the report command, each a sink of the report's lines, and the table of
// them.
#include "api/report_entries.h"
#include "compact_view.h"
#include "json_view.h"
#include "report_page.h"
#include "report_views.h"

namespace kds_cli {

namespace {

// The report's views: the view, how to make its sink, how to finish it.
// clang-format off
constexpr report_view_row rows[] = {
    {view::json, make_json_report, finish_json},
    {view::html, make_report_page, finish_report_page},
    {view::compact, make_compact_report, finish_compact_report},
};
// clang-format on

}  // namespace

std::span<const report_view_row> report_views() { return rows; }

bool write_report_view(view which, int mode, void *db, const char *name, std::FILE *out) {
    if (out == nullptr) return false;
    for (const report_view_row &row : rows) {
        if (row.which != which) continue;
        view_state s;
        s.out = out;
        s.name = name;
        s.db = db;
        s.mode = mode;
        const bool rendered = kds::print_report_to_sink(mode, db, row.make(s));
        const bool written = row.finish(s, rendered);
        return std::fflush(out) == 0 && written;
    }
    return false;
}

}  // namespace kds_cli
