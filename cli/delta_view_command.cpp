// The views of the delta command: when to colour, the charset of the terminal, and
// one comparison run into a view and counted.
#include <langinfo.h>
#include <strings.h>

#include <clocale>
#include <cstring>

#include "delta/delta_report.h"
#include "delta/delta_steps.h"
#include "delta_views.h"
#include "json_view.h"
#include "output/report_file.h"
#include "run/run_state.h"

namespace kds_cli {

// WHEN must match one of the three names exactly, in case too; on no match `when` is left as it
// was and false makes set_colour refuse the value, so --color=Always is a usage error.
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

// A definite WHEN decides alone; auto colours only a terminal that is not a named file, with
// NO_COLOR unset or empty, so NO_COLOR= still allows colour while NO_COLOR=1 does not.
bool colour_wanted(colour_when when, bool to_named_file, bool output_is_terminal, const char *no_color) {
    if (when != colour_when::automatic) return when == colour_when::always;
    return !to_named_file && output_is_terminal && (no_color == nullptr || *no_color == '\0');
}

charset locale_charset() {
    // Passing "" adopts the environment's locale for LC_CTYPE for the whole process; when that
    // fails, or the codeset is neither UTF-8 nor UTF8 in any case, the output is taken as Latin-1.
    if (std::setlocale(LC_CTYPE, "") == nullptr) return charset::latin1;
    const char *codeset = nl_langinfo(CODESET);
    bool utf8 = codeset != nullptr && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0);
    return utf8 ? charset::utf8 : charset::latin1;
}

namespace {

// The run state of the tool's comparisons.
kds::run_state view_run;

// Compare the two images into `inner` (null: into nothing), counted into `tally`.
// Returns 1 when the comparison was reported whole.
int compare(int mode, void *old_db, void *new_db, const char *old_name, const char *new_name,
            const kds::delta_sink *inner, delta_tally &tally) {
    tallied_sink counted{&tally, inner};
    return kds::report_delta(view_run, mode, old_db, new_db, old_name, new_name, tally_sink(counted));
}

bool write_text(std::FILE *out, const std::string &text) {
    return std::fwrite(text.data(), 1, text.size(), out) == text.size();
}

}  // namespace

int write_delta_view(delta_view view, int mode, void *old_db, void *new_db, const char *old_name,
                     const char *new_name, std::FILE *out, delta_tally &tally) {
    // Resetting the shared run state keeps nothing from an earlier comparison in this process from
    // carrying into this one; every branch below reaches it through compare.
    view_run = kds::run_state{};
    if (view == delta_view::none) return compare(mode, old_db, new_db, old_name, new_name, nullptr, tally);
    if (view == delta_view::report) {
        // The report-file sink writes through the run's own buffer into the stream.
        if (!kds::open_report_stream(view_run, out)) return 0;
        const kds::delta_sink file = kds::report_file_sink(view_run);
        int compared = compare(mode, old_db, new_db, old_name, new_name, &file, tally);
        // The report file is closed even when the comparison failed, and 1 needs both a good close
        // and a whole comparison.
        return kds::close_report_file(view_run) && compared == 1 ? 1 : 0;
    }
    // The other views write to out themselves, so a null stream gives 0 before any comparison
    // runs.
    if (out == nullptr) return 0;
    bool written = false;
    if (view == delta_view::colour) {
        colour_view v{out, locale_charset(), {}, false};
        const kds::delta_sink sink = colour_sink(v);
        int compared = compare(mode, old_db, new_db, old_name, new_name, &sink, tally);
        written = finish_colour_view(v, tally) && compared == 1;
    } else if (view == delta_view::json) {
        json_view v;
        v.out = out;
        v.old_image = {old_name, static_cast<const accs_image *>(old_db), first_report_line(mode, old_db)};
        v.image = {new_name, static_cast<const accs_image *>(new_db), first_report_line(mode, new_db)};
        const kds::delta_sink sink = json_delta_sink(v);
        int compared = compare(mode, old_db, new_db, old_name, new_name, &sink, tally);
        written = finish_json_view(v) && compared == 1;
    } else if (view == delta_view::html) {
        html_view v{};
        v.old_image = static_cast<const accs_image *>(old_db);
        v.new_image = static_cast<const accs_image *>(new_db);
        const kds::delta_sink sink = html_sink(v);
        // The page is built only after the comparison, from the view and the tally, so nothing is
        // written unless the comparison was reported whole.
        if (compare(mode, old_db, new_db, old_name, new_name, &sink, tally) == 1)
            written = write_text(out, html_page(v, tally));
    } else if (compare(mode, old_db, new_db, old_name, new_name, nullptr, tally) == 1) {
        // Any other view is the stat view: the comparison feeds only the tally, whose lines are
        // written in the terminal's charset.
        written = write_text(out, stat_text(tally, locale_charset()));
    }
    // The flush is checked too, so a write error still held in the stream's buffer turns a written
    // view into 0.
    return std::fflush(out) == 0 && written ? 1 : 0;
}

}  // namespace kds_cli
