#include "delta/delta_report.h"

#include <cstdlib>
#include <cstring>

#include "contracts/db_access.h"
#include "delta/delta_steps.h"
#include "elements/run_start.h"
#include "output/report_file.h"
#include "texts/texts.h"

namespace kds {

void *(*obtain_snapshot_memory)(std::size_t size) = std::malloc;

namespace {

// Room for the title of ordinary file names; a longer title gets a buffer of its size.
constexpr std::size_t title_room = 512;

// The date and time texts of both sides, formed before the report file is opened.
struct title_texts {
    char old_date[date_time_size];
    char old_time[date_time_size];
    char new_date[date_time_size];
    char new_time[date_time_size];
};

void put_raw_line_end(run_state &rs) {
    put_raw_char(rs, '\r');
    put_raw_char(rs, '\n');
}

// Write the title, composed in the new image's language, whole into out_buf. False when
// a title too long for the fixed room cannot get a buffer of its own.
bool write_title(run_state &rs, const char *const args[title_arg_count]) {
    const char *format = delta_title_format(rs);
    char room[title_room];
    std::size_t n = compose_title(format, args, room, sizeof room);
    if (n <= sizeof room) {
        put_raw_bytes(rs, reinterpret_cast<const uint8_t *>(room), static_cast<unsigned>(n));
        return true;
    }
    auto *whole = static_cast<char *>(std::malloc(n));
    if (whole == nullptr) return false;
    compose_title(format, args, whole, n);
    put_raw_bytes(rs, reinterpret_cast<const uint8_t *>(whole), static_cast<unsigned>(n));
    std::free(whole);
    return true;
}

// Title block: an empty line, the title, an empty line; then the new side's first line
// (CR LF and element 0) when it differs from the old side's.
bool write_title_block(run_state &rs, const char *old_name, const char *new_name, const title_texts &t,
                       const delta_snapshot &old_side, const delta_snapshot &new_side) {
    const char *const args[title_arg_count] = {old_name, t.old_date, t.old_time,
                                               new_name, t.new_date, t.new_time};
    put_raw_line_end(rs);
    bool ok = write_title(rs, args);
    put_raw_line_end(rs);
    put_raw_line_end(rs);
    if (old_side.length != new_side.length || std::memcmp(old_side.line, new_side.line, old_side.length) != 0)
        put_raw_bytes(rs, new_side.line, new_side.length);
    return ok;
}

// Prepare and begin one side on its image and keep its state in the snapshot.
void begin_side(run_state &rs, int mode, void *db, delta_snapshot &s) {
    prepare_run(rs, mode);
    set_db_ptr(db);
    begin_report(rs);
    save_snapshot(rs, s);
}

}  // namespace

int print_delta_report(run_state &rs, int mode, void *old_db, void *new_db, const char *old_name,
                       const char *new_name, const char *report_name) {
    auto *old_snap = static_cast<delta_snapshot *>(obtain_snapshot_memory(sizeof(delta_snapshot)));
    auto *new_snap = static_cast<delta_snapshot *>(obtain_snapshot_memory(sizeof(delta_snapshot)));
    if (old_snap == nullptr || new_snap == nullptr) {
        std::free(old_snap);
        std::free(new_snap);
        return 0;
    }
    // An image without a file name gets an empty name and empty date and time texts.
    if (old_name == nullptr) old_name = "";
    title_texts t;
    file_date_time(old_name, t.old_date, t.old_time);
    if (new_name != nullptr)
        file_date_time(new_name, t.new_date, t.new_time);
    else
        current_date_time(t.new_date, t.new_time);
    int result = 0;
    if (report_name != nullptr && open_report_file(rs, report_name)) {
        begin_side(rs, mode, old_db, *old_snap);
        begin_side(rs, mode, new_db, *new_snap);
        // new_db stays selected: the title speaks the new image's language.
        bool title_written = write_title_block(rs, old_name, new_name != nullptr ? new_name : old_name, t,
                                               *old_snap, *new_snap);
        delta_side old_side{old_snap, old_db, true};
        delta_side new_side{new_snap, new_db, true};
        compare_renderings(rs, old_side, new_side);
        bool closed = close_report_file(rs);
        result = title_written && closed ? 1 : 0;
    }
    std::free(old_snap);
    std::free(new_snap);
    return result;
}

}  // namespace kds
