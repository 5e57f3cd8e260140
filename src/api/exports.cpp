// The two entry points of the print library, and the entries its tool calls.
#include "kdsprint.h"

#include "api/call_lock.h"
#include "api/library_run.h"
#include "api/report_entries.h"
#include "delta/delta_report.h"
#include "elements/report_run.h"
#include "output/report_file.h"

namespace kds {

namespace {

// The run state of the library: one run at a time, reset at the start of each. Constant
// initialised (all zero bytes): no code runs for it when the library is loaded.
constinit run_state library_run{};

}  // namespace

run_state &fresh_run() {
    library_run = run_state{};
    return library_run;
}

}  // namespace kds

extern "C" KDSPRINT_EXPORT int PrintKDS(int mode, void *db, const char *report_name) {
    kds::call_scope scope;
    if (!scope.entered()) return 0;
    kds::run_state &rs = kds::fresh_run();
    if (!kds::open_report_file(rs, report_name)) return 0;
    kds::render_report(rs, mode, db, kds::report_file_writer(rs));
    return kds::close_report_file(rs) ? 1 : 0;
}

extern "C" KDSPRINT_EXPORT int PrintDeltaKDS(int mode, void *old_db, void *new_db, const char *old_name,
                                             const char *new_name, const char *report_name) {
    kds::call_scope scope;
    if (!scope.entered()) return 0;
    return kds::print_delta_report(kds::fresh_run(), mode, old_db, new_db, old_name, new_name, report_name) ? 1 : 0;
}

namespace kds {

bool print_report_to_sink(int mode, void *db, const report_sink &sink) {
    call_scope scope;
    if (!scope.entered()) return false;
    return render_report(fresh_run(), mode, db, sink);
}

bool print_delta_to_sink(int mode, void *old_db, void *new_db, const char *old_name, const char *new_name,
                         const delta_sink &sink, const delta_form &form) {
    call_scope scope;
    if (!scope.entered()) return false;
    return report_delta(fresh_run(), mode, old_db, new_db, old_name, new_name, sink, form);
}

bool print_delta_to_stream(int mode, void *old_db, void *new_db, const char *old_name, const char *new_name,
                           std::FILE *out, const delta_sink *beside, const delta_form &form) {
    call_scope scope;
    if (!scope.entered()) return false;
    return print_delta_stream(fresh_run(), mode, old_db, new_db, old_name, new_name, out, beside, form);
}

}  // namespace kds
