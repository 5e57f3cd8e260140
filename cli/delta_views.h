// The delta views of the tool: the comparison of two images shown in a terminal in
// colour, or as one HTML page. Each view is a sink of the comparison's events; what it
// writes collects in its text.
#pragma once

#include <cstdio>
#include <string>

#include "delta/delta_sink.h"
#include "delta_tally.h"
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

// ---- HTML page ---------------------------------------------------------------------

// One self-contained page: the title with both files and their dates, the summary line,
// the contents with a link to each heading group, the lost, new and changed lines as rows
// of a table in the report's columns, each group opened by a row with its section's
// number and title (the old and new row of a change with their differing words marked,
// every value naming its record on hover), and the summary line again at its end.
struct html_view {
    std::string page_title;  // both file names
    std::string head;        // heading and the files
    std::string contents;    // an entry with a link for each group
    unsigned groups = 0;     // groups so far: the rows of group N have the id gN
    std::string rows;
};

kds::delta_sink html_sink(html_view &v);

// The whole page, in UTF-8, with the summary line of `tally`.
std::string html_page(const html_view &v, const delta_tally &tally);

// ---- The delta command's views -----------------------------------------------------

enum class colour_when : uint8_t { automatic, always, never };

// WHEN of --color=WHEN: auto, always or never. False for any other text.
bool parse_colour_when(const char *text, colour_when &when);

// Whether the delta is shown in colour: always; never; automatically only on a terminal
// that is standard output (not a file named with -o) while NO_COLOR is unset or empty.
bool colour_wanted(colour_when when, bool to_named_file, bool output_is_terminal, const char *no_color);

// UTF-8 when the charset of the locale (LC_CTYPE from the environment) is UTF-8.
charset locale_charset();

enum class delta_view : uint8_t {
    report,  // the delta report file, byte for byte as PrintDeltaKDS writes it
    colour,
    html,
    json,    // one JSON object a difference
    stat,    // the counts by heading group
    none,    // nothing written: the counts alone
};

// Compare the two images, count the differences into `tally` and write the view into
// `out` (flushed, left open; none writes nothing and takes no stream). Returns 1 when it
// was written whole, 0 when the comparison or a write failed.
int write_delta_view(delta_view view, int mode, void *old_db, void *new_db, const char *old_name,
                     const char *new_name, std::FILE *out, delta_tally &tally);

}  // namespace kds_cli
