// The views of the report command, each a sink of the report's lines, and the table of
// them.
#include "api/report_entries.h"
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
};
// clang-format on

}  // namespace

std::span<const report_view_row> report_views() { return rows; }

int write_report_view(view which, int mode, void *db, const char *name, std::FILE *out) {
    if (out == nullptr) return 0;
    for (const report_view_row &row : rows) {
        if (row.which != which) continue;
        view_state s;
        s.out = out;
        s.name = name;
        const bool rendered = kds::print_report_to_sink(mode, db, row.make(s)) == 1;
        const bool written = row.finish(s, rendered);
        return std::fflush(out) == 0 && written ? 1 : 0;
    }
    return 0;
}

}  // namespace kds_cli
