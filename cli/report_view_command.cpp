// The views of the report command, each a sink of the report's lines.
#include "api/report_entries.h"
#include "compact_view.h"
#include "json_view.h"
#include "report_page.h"
#include "report_views.h"

namespace kds_cli {

// Each branch renders the report once through the print library into one view's sink, then
// finishes that view; the result is 1 only when rendering, finishing and the flush all succeed.
int write_report_view(report_view view, int mode, void *db, const char *name, std::FILE *out) {
    // A null stream writes nothing and returns 0, as a failed write would.
    if (out == nullptr) return 0;
    bool written = false;
    if (view == report_view::json) {
        json_view v;
        v.out = out;
        written = kds::print_report_to_sink(mode, db, json_report_sink(v)) == 1;
        written = finish_json_view(v) && written;
    } else if (view == report_view::compact) {
        compact_view v;
        v.out = out;
        written = kds::print_report_to_sink(mode, db, compact_sink(v)) == 1;
        written = finish_compact_view(v) && written;
    } else {
        report_page p;
        p.out = out;
        p.name = name;
        written = kds::print_report_to_sink(mode, db, report_page_sink(p)) == 1 && finish_report_page(p);
    }
    // The flush runs even after a failure, so buffered lines that cannot be written still make the
    // result 0.
    return std::fflush(out) == 0 && written ? 1 : 0;
}

}  // namespace kds_cli
