#include "delta/delta_report.h"

#include <cerrno>
#include <cstdlib>

#include "captions/sections.h"
#include "contracts/db_access.h"
#include "delta/delta_steps.h"
#include "delta/value_line_ends_sink.h"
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

// The snapshots of both sides and the names and texts of the title, for one call.
struct delta_call {
    delta_snapshot *old_snap;
    delta_snapshot *new_snap;
    const char *old_name;
    const char *new_name;  // old_name again when the new image has no name
    title_texts t;
};

// Obtain both snapshots and form the title texts. False (holding nothing) when the
// snapshots cannot be had.
bool begin_call(delta_call &c, const char *old_name, const char *new_name) {
    c.old_snap = static_cast<delta_snapshot *>(obtain_snapshot_memory(sizeof(delta_snapshot)));
    c.new_snap = static_cast<delta_snapshot *>(obtain_snapshot_memory(sizeof(delta_snapshot)));
    if (c.old_snap == nullptr || c.new_snap == nullptr) {
        std::free(c.old_snap);
        std::free(c.new_snap);
        errno = ENOMEM;
        return false;
    }
    // An image without a file name gets an empty name and empty date and time texts.
    c.old_name = old_name != nullptr ? old_name : "";
    file_date_time(c.old_name, c.t.old_date, c.t.old_time);
    if (new_name != nullptr)
        file_date_time(new_name, c.t.new_date, c.t.new_time);
    else
        current_date_time(c.t.new_date, c.t.new_time);
    c.new_name = new_name != nullptr ? new_name : c.old_name;
    return true;
}

// The names the title shows, where the caller names the files otherwise.
void name_in_title(delta_call &c, const delta_form &form) {
    if (form.old_title != nullptr) c.old_name = form.old_title;
    if (form.new_title != nullptr) c.new_name = form.new_title;
}

void end_call(delta_call &c) {
    std::free(c.old_snap);
    std::free(c.new_snap);
}

// Report the title block, the title composed in the new image's language (new_db is
// the image selected last). False when a title too long for the fixed room cannot get
// a buffer of its own; the block is reported without the title then.
bool report_title_block(run_state &rs, const delta_call &c, const delta_sink &sink) {
    const char *const args[title_arg_count] = {c.old_name, c.t.old_date, c.t.old_time,
                                               c.new_name, c.t.new_date, c.t.new_time};
    const char *format = delta_title_format(rs);
    char room[title_room];
    std::size_t n = compose_title(format, args, room, sizeof room);
    char *text = room;
    if (n > sizeof room) {
        text = static_cast<char *>(std::malloc(n));
        if (text != nullptr) compose_title(format, args, text, n);
    }
    const delta_snapshot &o = *c.old_snap;
    const delta_snapshot &w = *c.new_snap;
    delta_segment segments[max_segments];
    delta_change first_lines;
    const bool differ = !same_lines(o, w);
    if (differ) describe_change(o, w, segments, first_lines);
    delta_title title{reinterpret_cast<const uint8_t *>(text), text != nullptr ? n : 0,
                      c.old_name, c.t.old_date, c.t.old_time,
                      c.new_name, c.t.new_date, c.t.new_time,
                      differ ? &first_lines : nullptr};
    sink.title(sink.context, title);
    if (text != room) std::free(text);
    return text != nullptr;
}

// Prepare and begin one side on its image and keep its state in the snapshot.
void begin_side(run_state &rs, int mode, void *db, delta_snapshot &s) {
    prepare_run(rs, mode);
    set_db_ptr(db);
    begin_report(rs);
    save_snapshot(rs, s);
}

// Begin both sides, report the title block and compare the renderings to the sink.
bool compare_sides(run_state &rs, int mode, void *old_db, void *new_db, const delta_call &c,
                   const delta_sink &sink) {
    begin_side(rs, mode, old_db, *c.old_snap);
    begin_side(rs, mode, new_db, *c.new_snap);
    c.old_snap->records_kept = c.new_snap->records_kept = sink.reads_records;
    announce_sections(rs, sink.section, sink.context);
    bool title_reported = report_title_block(rs, c, sink);
    delta_side old_side{c.old_snap, old_db, true};
    delta_side new_side{c.new_snap, new_db, true};
    compare_renderings(rs, old_side, new_side, sink);
    return title_reported;
}

// Two sinks that take every event in turn: the report file's and one beside it.
struct sink_pair {
    delta_sink first;
    const delta_sink *second;
};

template <auto event, typename... Args>
void to_both(void *context, Args... args) {
    const sink_pair &p = *static_cast<const sink_pair *>(context);
    for (const delta_sink *s : {&p.first, p.second})
        if (s != nullptr && s->*event != nullptr) (s->*event)(s->context, args...);
}

delta_sink both_sinks(const sink_pair &p) {
    return {.context = const_cast<sink_pair *>(&p),
            .title = to_both<&delta_sink::title, const delta_title &>,
            .realign = to_both<&delta_sink::realign>,
            .headings = to_both<&delta_sink::headings, const delta_line *, unsigned>,
            .lost_line = to_both<&delta_sink::lost_line, delta_line>,
            .new_line = to_both<&delta_sink::new_line, delta_line>,
            .changed_line = to_both<&delta_sink::changed_line, const delta_change &>,
            .group = to_both<&delta_sink::group, const delta_group &>,
            .section = to_both<&delta_sink::section, const report_section &>};
}

// Compare the sides into the report file that is open on rs, then close it; the events
// also go to `beside` where it is not null. True when the delta report was written whole.
bool write_report_file(run_state &rs, int mode, void *old_db, void *new_db, const delta_call &c,
                       const delta_sink *beside, bool value_line_ends_masked = false) {
    value_line_ends_filter masked{.inner = report_file_sink(rs), .old_room = {}, .new_room = {}};
    const sink_pair pair{value_line_ends_masked ? value_line_ends_sink(masked) : masked.inner, beside};
    bool compared = compare_sides(rs, mode, old_db, new_db, c, beside != nullptr ? both_sinks(pair) : pair.first);
    bool closed = close_report_file(rs);
    if (!compared && closed) errno = ENOMEM;  // the title found no memory
    return compared && closed;
}

}  // namespace

bool print_delta_report(run_state &rs, int mode, void *old_db, void *new_db, const char *old_name,
                        const char *new_name, const char *report_name) {
    delta_call c;
    if (!begin_call(c, old_name, new_name)) return false;
    bool result = false;
    if (open_report_file(rs, report_name)) result = write_report_file(rs, mode, old_db, new_db, c, nullptr);
    end_call(c);
    return result;
}

bool print_delta_stream(run_state &rs, int mode, void *old_db, void *new_db, const char *old_name,
                        const char *new_name, std::FILE *out, const delta_sink *beside,
                        const delta_form &form) {
    delta_call c;
    if (!begin_call(c, old_name, new_name)) return false;
    name_in_title(c, form);
    bool result = false;
    if (open_report_stream(rs, out))
        result = write_report_file(rs, mode, old_db, new_db, c, beside, form.value_line_ends_masked);
    end_call(c);
    return result;
}

bool report_delta(run_state &rs, int mode, void *old_db, void *new_db, const char *old_name,
                  const char *new_name, const delta_sink &sink, const delta_form &form) {
    delta_call c;
    if (!begin_call(c, old_name, new_name)) return false;
    name_in_title(c, form);
    bool compared = compare_sides(rs, mode, old_db, new_db, c, sink);
    end_call(c);
    return compared;
}

}  // namespace kds
