// The views of the delta command: when to colour, the charset of the terminal, and
// one comparison run into a view and counted.
#include <langinfo.h>
#include <strings.h>

#include <clocale>
#include <cstring>

#include "api/report_entries.h"
#include "delta_views.h"
#include "json_view.h"
#include "message_text.h"

namespace kds_cli {

bool parse_colour_when(const char *text, colour_when &when) {
    struct named_when {
        const char *name;
        colour_when when;
    };
    static constexpr named_when names[] = {
        {"auto", colour_when::automatic},
        {"always", colour_when::always},
        {"never", colour_when::never},
    };
    for (const named_when &n : names) {
        if (std::strcmp(text, n.name) == 0) {
            when = n.when;
            return true;
        }
    }
    return false;
}

bool colour_wanted(colour_when when, bool to_named_file, bool output_is_terminal, const char *no_color) {
    if (when != colour_when::automatic) return when == colour_when::always;
    return !to_named_file && output_is_terminal && (no_color == nullptr || *no_color == '\0');
}

charset locale_charset() {
    if (std::setlocale(LC_CTYPE, "") == nullptr) return charset::latin1;
    const char *codeset = nl_langinfo(CODESET);
    bool utf8 = codeset != nullptr && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0);
    return utf8 ? charset::utf8 : charset::latin1;
}

namespace {

// The delta's views: the view, how to make its sink, how to finish it.
// clang-format off
constexpr delta_view_row rows[] = {
    // view        make               finish              escaped_names
    {view::plain,  nullptr,           nullptr,            false},
    {view::quiet,  nullptr,           nullptr,            false},
    {view::colour, make_colour_view,  finish_colour_view, true},
    {view::html,   make_html_view,    finish_html_view,   true},
    {view::stat,   make_stat_view,    finish_stat_view,   false},
    {view::json,   make_json_delta,   finish_json,        false},
};
// clang-format on

// Compare the two images into `inner` (null: into nothing), counted into `tally`.
// True when the comparison was reported whole.
bool compare(int mode, void *old_db, void *new_db, const char *old_name, const char *new_name,
             const kds::delta_sink *inner, delta_tally &tally, const kds::delta_form &form = {}) {
    tallied_sink counted{&tally, inner};
    return kds::print_delta_to_sink(mode, old_db, new_db, old_name, new_name, tally_sink(counted), form);
}

}  // namespace

std::span<const delta_view_row> delta_views() { return rows; }

bool write_delta_view(view which, int mode, void *old_db, void *new_db, const char *old_name,
                      const char *new_name, std::FILE *out, delta_tally &tally, const kds::delta_form &form) {
    if (which == view::quiet) return compare(mode, old_db, new_db, old_name, new_name, nullptr, tally);
    if (which == view::plain) {
        // The delta report file, written by the library into the stream and counted beside it.
        tallied_sink counted{&tally, nullptr};
        const kds::delta_sink counter = tally_sink(counted);
        return kds::print_delta_to_stream(mode, old_db, new_db, old_name, new_name, out, &counter, form);
    }
    if (out == nullptr) return false;
    for (const delta_view_row &row : rows) {
        if (row.which != which) continue;
        view_state s;
        s.out = out;
        s.tally = &tally;
        s.name = new_name;
        s.db = new_db;
        s.old_name = old_name;
        s.old_db = old_db;
        s.mode = mode;
        kds::delta_sink sink{};
        const bool takes_events = row.make(s, sink);
        const std::string old_shown = old_name != nullptr ? shown_text(old_name) : "";
        const std::string new_shown = new_name != nullptr ? shown_text(new_name) : "";
        kds::delta_form titled{};
        if (row.escaped_names)
            titled = {.old_title = old_name != nullptr ? old_shown.c_str() : nullptr,
                      .new_title = new_name != nullptr ? new_shown.c_str() : nullptr};
        const bool compared =
            compare(mode, old_db, new_db, old_name, new_name, takes_events ? &sink : nullptr, tally, titled);
        const bool written = row.finish(s, compared);
        return std::fflush(out) == 0 && written;
    }
    return false;
}

}  // namespace kds_cli
