// The delta views of the tool: the comparison of two images shown in a terminal in
// colour, or as one HTML page. Each view is a sink of the comparison's events; what it
// writes collects in its text.
#pragma once

#include <cstdio>
#include <string>

#include <span>

#include "delta/delta_sink.h"
#include "delta_tally.h"
#include "view_choice.h"
#include "view_text.h"

namespace kds_cli {

// ---- Terminal in colour ------------------------------------------------------------

// Lost lines red after "-- ", new lines green, headings bold, a changed line as the old
// line in red and the new line in green with their differing words in reverse video (the
// old line after "-- " where the delta report writes the change as its old and its new
// text); everything else as the delta report has it, line ends included.
struct colour_view {
    std::FILE *out;  // written to as the text grows and by finish_colour_view; null: kept in text
    charset cs;
    std::string text;
    bool write_failed;
};

kds::delta_sink colour_sink(colour_view &v);

// Write what the view still holds to its file, ended by an empty line and the summary
// line of `tally`. False when any write failed.
bool finish_colour_view(colour_view &v, const delta_tally &tally);

// As a view of the delta: made on the state's stream in the locale's charset, finished
// with the state's tally whether or not the comparison was whole.
bool make_colour_view(view_state &s, kds::delta_sink &sink);
bool finish_colour_view(view_state &s, bool compared);

// ---- HTML page ---------------------------------------------------------------------

// One self-contained page: the title with both files and their dates, the summary line,
// the contents with a link to each heading group, the lost, new and changed lines as rows
// of a table in the report's columns, each group opened by a row with its section's
// number and title (the old and new row of a change with their differing words marked,
// every value with its record and FILE:LINE on hover), and the summary line again at its end.
struct html_view {
    std::string page_title;  // both file names
    std::string head;        // heading and the files
    std::string contents;    // an entry with a link for each group
    unsigned groups = 0;     // groups so far: the rows of group N have the id gN
    std::string rows;
    // The images and their names, for the place of the image file that wrote each value.
    const accs_image *old_image = nullptr;
    const accs_image *new_image = nullptr;
    std::string old_name;
    std::string new_name;
};

kds::delta_sink html_sink(html_view &v);

// The whole page, in UTF-8, with the summary line of `tally`.
std::string html_page(const html_view &v, const delta_tally &tally);

// As a view of the delta: the page is written into the state's stream only when the
// comparison was whole.
bool make_html_view(view_state &s, kds::delta_sink &sink);
bool finish_html_view(view_state &s, bool compared);

// ---- Counts by heading group ---------------------------------------------------------

// --stat: no events but the tally's; the counts are written in the locale's charset when
// the comparison was whole.
bool make_stat_view(view_state &s, kds::delta_sink &sink);
bool finish_stat_view(view_state &s, bool compared);

// ---- The delta command's views -----------------------------------------------------

enum class colour_when : uint8_t { automatic, always, never };

// WHEN of --color=WHEN: auto, always or never. False for any other text.
bool parse_colour_when(const char *text, colour_when &when);

// Whether the delta is shown in colour: always; never; automatically only on a terminal
// that is standard output (not a file named with -o) while NO_COLOR is unset or empty.
bool colour_wanted(colour_when when, bool to_named_file, bool output_is_terminal, const char *no_color);

// UTF-8 when the charset of the locale (LC_CTYPE from the environment) is UTF-8.
charset locale_charset();

using delta_view = view;

// A view of the delta: how to make its sink from the state (false: it takes no events
// but the tally's), and how to finish it once the comparison ran (`compared`: whole);
// finish returns false when a write failed. A row without them is written by the
// library: the delta report file itself (plain), or nothing (quiet). A view for people
// shows the file names of its title with their control characters as escapes
// (escaped_names); JSON keeps them as they are.
struct delta_view_row {
    view which;
    bool (*make)(view_state &s, kds::delta_sink &sink);
    bool (*finish)(view_state &s, bool compared);
    bool escaped_names;
};

std::span<const delta_view_row> delta_views();

// Compare the two images, count the differences into `tally` and write the view into
// `out` (flushed, left open; quiet writes nothing and takes no stream). True when it was
// written whole; false when the comparison or a write failed. The plain delta report is
// written in `form` (its title's names, the line ends of values masked).
bool write_delta_view(view which, int mode, void *old_db, void *new_db, const char *old_name,
                      const char *new_name, std::FILE *out, delta_tally &tally,
                      const kds::delta_form &form = {});

}  // namespace kds_cli
