// The views of the delta command: when to colour, the charset of the terminal, and
// one comparison run into a view.
#include <langinfo.h>
#include <strings.h>

#include <clocale>
#include <cstring>

#include "delta/delta_report.h"
#include "delta_views.h"
#include "json_view.h"
#include "run/run_state.h"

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

// The run state of the tool's comparisons.
kds::run_state view_run;

}  // namespace

int write_delta_view(delta_view view, int mode, void *old_db, void *new_db, const char *old_name,
                     const char *new_name, std::FILE *out) {
    if (out == nullptr) return 0;
    view_run = kds::run_state{};
    bool written = false;
    if (view == delta_view::colour) {
        colour_view v{out, locale_charset(), {}, false};
        int compared = kds::report_delta(view_run, mode, old_db, new_db, old_name, new_name, colour_sink(v));
        written = finish_colour_view(v) && compared == 1;
    } else if (view == delta_view::json) {
        json_view v;
        v.out = out;
        int compared = kds::report_delta(view_run, mode, old_db, new_db, old_name, new_name, json_delta_sink(v));
        written = finish_json_view(v) && compared == 1;
    } else {
        html_view v{};
        if (kds::report_delta(view_run, mode, old_db, new_db, old_name, new_name, html_sink(v)) == 1) {
            std::string page = html_page(v);
            written = std::fwrite(page.data(), 1, page.size(), out) == page.size();
        }
    }
    return std::fflush(out) == 0 && written ? 1 : 0;
}

}  // namespace kds_cli
