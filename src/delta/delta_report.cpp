#include "delta/delta_report.h"

#include <cstdlib>
#include <cstring>

#include "contracts/db_access.h"
#include "output/report_file.h"
#include "run/report_run.h"

namespace kds {

namespace {

// One side's rendering state between its steps.
struct delta_snapshot {
    uint8_t line[line_capacity];
    uint8_t length;
    plan_cursor cursor;
    uint16_t scan;
};

void save_snapshot(const run_state &rs, delta_snapshot &s) {
    std::memcpy(s.line, rs.line_buf, line_capacity);
    s.length = rs.line_len;
    s.cursor = rs.cursor;
    s.scan = rs.scan_record;
}

}  // namespace

int print_delta_report(run_state &rs, int mode, void *old_db, void *new_db, const char *old_name,
                       const char *new_name, const char *report_name) {
    (void)old_name;
    (void)new_name;
    auto *old_side = static_cast<delta_snapshot *>(std::malloc(sizeof(delta_snapshot)));
    auto *new_side = static_cast<delta_snapshot *>(std::malloc(sizeof(delta_snapshot)));
    if (old_side == nullptr || new_side == nullptr) {
        std::free(old_side);
        std::free(new_side);
        return 0;
    }
    int result = 0;
    if (open_report_file(rs, report_name)) {
        prepare_run(rs, mode);
        set_db_ptr(old_db);
        begin_report(rs);
        save_snapshot(rs, *old_side);
        prepare_run(rs, mode);
        set_db_ptr(new_db);
        begin_report(rs);
        save_snapshot(rs, *new_side);
        result = close_report_file(rs) ? 1 : 0;
    }
    std::free(old_side);
    std::free(new_side);
    return result;
}

}  // namespace kds
