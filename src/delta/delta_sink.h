// What the comparison of two renderings finds, reported event by event to a sink: a
// record of functions and the context they are called with. The report-file sink writes
// the delta report; other sinks show the same comparison in other ways (a terminal in
// colour, a page in a browser).
//
// Texts are the report's own bytes (ISO 8859-1), given with their length and not
// terminated; a report line ends with CR LF and may hold more than one CR LF (a caption
// over two lines). Everything an event points at lives only for the call.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>

#include "output/report_sink.h"
#include "run/line_records.h"

namespace kds {

// A report line of one side, line ends included, with its element, repeat and section
// and what its composition recorded: its value cells and caption, and the columns of
// its group. A heading line kept as context has its text only (records and columns null).
struct delta_line {
    const uint8_t *text;
    unsigned length;
    uint16_t element = 0;
    uint16_t repeat = 0;
    uint16_t section = 0;
    const line_records *records = nullptr;
    const heading_columns *columns = nullptr;
};

// One column of a changed line, over the new line with its trailing white space cut.
// The columns follow each other from offset 0 and cover the cut new line; the same
// offsets in the old line hold the old column, where the old line reaches that far.
struct delta_segment {
    uint16_t start;
    uint16_t length;   // gap of white space after the column's text included
    bool differs;      // its bytes differ from the old line's, or the old line ends before it
    // Written from the new line (false: blanked with spaces): the first column, every
    // column that differs, and the column at the old line's end when the new line goes
    // on from it without a gap of two white-space bytes (a value that runs on).
    bool from_new;
};

// What a changed line counts as where differences are counted. A line whose old text
// holds only its first column (a list row that was empty: a station that is new) counts
// as new; one whose new text holds only its first column (a row whose values all went)
// counts as lost; every other changed line counts as changed. A text without any
// column (blank) holds less than its first.
enum class delta_kind : uint8_t { changed, counts_as_new, counts_as_lost };

// A set of the value cells of a line: bit i stands for cell i of its records.
using cell_set = std::bitset<max_cells>;

// A line that differs between the sides, and the columns the changed-line writer cuts
// it into. `new_trimmed` 0 means the new line became blank (no segments).
struct delta_change {
    delta_line old_line;
    delta_line new_line;
    unsigned old_trimmed;  // lengths without trailing white space
    unsigned new_trimmed;
    const delta_segment *segments;
    unsigned segment_count;
    delta_kind kind;
    // Written as its old text and then its new text, line by line, because the line
    // composed from the columns would show only blanks under a word of the old text that
    // differs (a value that went blank, old text past the new line's end). Never set when
    // the new line became blank.
    bool two_line;
    // The value cells of each side that differ: a cell whose text, without the blanks
    // around it, is not the text of the cell at the same place on the other side, and a
    // cell that the other side lacks. None for a line without records.
    cell_set old_cells = {};
    cell_set new_cells = {};
};

// Space, tab, line feed, vertical tab, form feed, carriage return: the white space that
// parts the words and columns of a report line.
inline bool is_white(uint8_t c) { return c == ' ' || (c >= 9 && c <= 13); }

// A word of a changed line: a run of bytes that are not white space, [start, end).
struct delta_word {
    unsigned start;
    unsigned end;
};

// The first word at or after `from` of the old text (old_side) or the new text of a
// change, without white space at its end, that differs from the other side's text at
// one of its bytes (a byte past the other text's end differs). Empty (start == end) when
// there is none.
delta_word next_differing_word(const delta_change &change, bool old_side, unsigned from);

// The title block: the title composed in the new image's language, the names and the
// date and time texts it was composed from, and the first lines of both sides (CR LF
// and element 0) when they differ, cut as a changed line; the report file holds the new
// side's first line as it is.
struct delta_title {
    const uint8_t *text;  // without line end; null when it could not be composed
    std::size_t length;
    const char *old_name;
    const char *old_date;
    const char *old_time;
    const char *new_name;
    const char *new_date;
    const char *new_time;
    const delta_change *first_lines;  // null when the first lines are the same
};

// The heading group a difference belongs to. A group begins with the first repeat of a
// heading element whose number below is no heading, and lasts until the next group
// begins; a lost line belongs to the group the old side is in, every other difference
// to the group of the new side.
struct delta_group {
    uint16_t entry;             // plan entry of the group's first heading; no_group before the first group
    delta_line first_heading;   // that heading's line as its side rendered it, with its element and
                                // section; empty before the first group
    // The section of the report that heading stands in, with its title in the new image's
    // language (title length 0 for a section without caption); number 0 before the
    // first group.
    report_section section = {0, nullptr, 0};
};

inline constexpr uint16_t no_group = 0xFFFF;

// Filled by name (designated initializers), every slot none unless named: a sink names
// title to changed_line, which every comparison calls; group and section may stay none.
struct delta_sink {
    void *context = nullptr;
    void (*title)(void *context, const delta_title &title) = nullptr;
    // The empty line that opens each pass of stepping the sides apart until they meet again.
    void (*realign)(void *context) = nullptr;
    // The heading lines kept for the first difference of their group, as the new side
    // rendered them (a lost line after them is the old side's; they are not lost).
    void (*headings)(void *context, const delta_line *lines, unsigned count) = nullptr;
    void (*lost_line)(void *context, delta_line line) = nullptr;  // only in the old configuration
    void (*new_line)(void *context, delta_line line) = nullptr;   // only in the new configuration
    void (*changed_line)(void *context, const delta_change &change) = nullptr;
    // The group of the difference reported next, before its headings and its line; given
    // whenever a difference lies in another group than the one given last. Null for a
    // sink that does not count by group.
    void (*group)(void *context, const delta_group &group) = nullptr;
    // Each section of the plan with its title, before the title block; may be null.
    void (*section)(void *context, const report_section &section) = nullptr;
    // Whether the sink reads the records and columns of the lines it is given. A sink that
    // does not (the report file) is given lines with their text alone, and the comparison
    // keeps no records for it.
    bool reads_records = true;
};

// How the tool names the files in a delta's title and writes its delta report in a
// stream, beside the report file: the names the title shows where they are not the names
// of the files (whose date and time it shows; a name whose control characters the tool
// made harmless), and, for the stream alone, whether a CR or LF inside a value is written
// as DEL, so that a text converted for a terminal or into UTF-8 tells the delta report's
// own line ends from those of a name.
struct delta_form {
    const char *old_title = nullptr;  // null: the old file's name
    const char *new_title = nullptr;  // null: the new file's name
    bool value_line_ends_masked = false;
};

}  // namespace kds
