// The two entry points of the print library.
#include "kdsprint.h"

#include "api/call_lock.h"
#include "contracts/db_access.h"
#include "delta/delta_report.h"
#include "elements/elements.h"
#include "elements/run_start.h"
#include "output/report_file.h"
#include "run/plan_cursor.h"

namespace {

// The run state of the library: one run at a time, reset at the start of each.
kds::run_state library_run;

}  // namespace

extern "C" KDSPRINT_EXPORT int PrintKDS(int mode, void *db, const char *report_name) {
    kds::call_scope scope;
    if (!scope.entered()) return 0;
    kds::run_state &rs = library_run;
    rs = kds::run_state{};
    if (!kds::open_report_file(rs, report_name)) return 0;
    set_db_ptr(db);
    kds::prepare_run(rs, mode);
    kds::begin_report(rs);
    kds::emit_line(rs);
    do {
        kds::render_element_line(rs);
        kds::emit_line(rs);
    } while (kds::advance_cursor(rs));
    return kds::close_report_file(rs) ? 1 : 0;
}

extern "C" KDSPRINT_EXPORT int PrintDeltaKDS(int mode, void *old_db, void *new_db, const char *old_name,
                                             const char *new_name, const char *report_name) {
    kds::call_scope scope;
    if (!scope.entered()) return 0;
    kds::run_state &rs = library_run;
    rs = kds::run_state{};
    return kds::print_delta_report(rs, mode, old_db, new_db, old_name, new_name, report_name);
}
