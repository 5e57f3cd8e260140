// The report folded for reading on a screen: every list row that shows no value is left
// out and each run of such rows becomes one line that says which rows show no values; a
// group (the lines of one section) without any value keeps its headings (or the caption
// line its title comes from, where the plan prints no heading of it) and says so in
// one line; a run of empty rows becomes one. What a row shows is read from the records
// of its cells, never from its text. The compact text and the report's page both show
// the report by this one rule, each writing the rows in its own form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "output/report_sink.h"

namespace kds_cli {

// Whether a line shows a value: one of its cells, the label of its row aside, has a record.
bool shows_value(const kds::report_line &l);

// A list row that shows no value: a line without caption that is no heading, with at
// least one cell beside the label of its row (a station's call number, a port), none of
// which has a record; what a missing value prints (hyphens) does not count.
bool is_row_without_values(const kds::report_line &l);

// How a view writes what the folding writes in place of rows, each ended as the view
// ends a row.
struct fold_markup {
    const char *note_open;   // before the words of a line that stands for left-out rows
    const char *note_close;  // after them
    const char *empty_row;   // an empty row
};

// A view's form of one row of a line: the bytes [from, to) of the line's text, its line
// end left off, appended to `out`.
using row_writer = void (*)(void *view, std::string &out, const kds::report_line &l, unsigned from, unsigned to);

// A row or a run of left-out rows, held until its section shows whether it has a value.
struct fold_item {
    bool run = false;      // a run of left-out rows, else a row
    bool empty = false;    // a row that is blank in the report
    bool heading = false;  // a row of a heading line, or of the line that stands for them
    uint16_t element = 0;  // of the run: its element, the repeats of its first and last row
    uint16_t first = 0;
    uint16_t last = 0;
    std::string text;      // of a row: as the view writes it
};

struct row_folding {
    const fold_markup *markup = nullptr;
    void *view = nullptr;
    row_writer write_row = nullptr;
    std::string out;  // folded text, ready for the view to write

    bool started = false;
    uint16_t section = 0;
    bool section_shows_value = false;
    bool section_titled = false;      // a heading line of the section has come
    std::vector<fold_item> items;     // of the section, not yet written
    bool run_open = false;            // the last item is a run that the next line may continue
    std::vector<fold_item> run_tail;  // the rows after the first of the run's last line
    bool last_written_empty = false;
};

// Begin folding for a view that writes its rows with `write_row` and its notes by `markup`.
void start_folding(row_folding &f, const fold_markup &markup, void *view, row_writer write_row);

// Fold one line of the report: what can be decided goes to f.out.
void fold_line(row_folding &f, const kds::report_line &l);

// End the section: what it holds goes to f.out. fold_line does this when a line of the
// next section comes; a view calls it first where it writes something between sections.
void end_folded_section(row_folding &f);

}  // namespace kds_cli
