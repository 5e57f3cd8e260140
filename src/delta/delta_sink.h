// What the comparison of two renderings finds, reported event by event to a sink: a
// record of functions and the context they are called with. The report-file sink writes
// the delta report; other sinks show the same comparison in other ways (a terminal in
// colour, a page in a browser).
//
// Texts are the report's own bytes (ISO 8859-1), given with their length and not
// terminated; a report line ends with CR LF and may hold more than one CR LF (a caption
// over two lines). Everything an event points at lives only for the call.
#pragma once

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
    bool from_new;     // written from the new line (false: blanked with spaces)
};

// What a changed line counts as where differences are counted. A line whose old text
// holds only its first column (a list row that was empty: a station that is new) counts
// as new; one whose new text holds only its first column (a row whose values all went)
// counts as lost; every other changed line counts as changed. A text without any
// column (blank) holds less than its first.
enum class delta_kind : uint8_t { changed, counts_as_new, counts_as_lost };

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
    delta_line first_heading;   // that heading's line as its side rendered it; empty before the first group
};

inline constexpr uint16_t no_group = 0xFFFF;

// Filled by name (designated initializers), every slot none unless named: a sink names
// title to changed_line, which every comparison calls; group and section may stay none.
struct delta_sink {
    void *context = nullptr;
    void (*title)(void *context, const delta_title &title) = nullptr;
    // The empty line that opens each pass of stepping the sides apart until they meet again.
    void (*realign)(void *context) = nullptr;
    // The heading lines kept for the first difference of their group; before a lost line
    // the report file marks the first of them as lost too.
    void (*headings)(void *context, const delta_line *lines, unsigned count, bool before_lost_line) = nullptr;
    void (*lost_line)(void *context, delta_line line) = nullptr;  // only in the old configuration
    void (*new_line)(void *context, delta_line line) = nullptr;   // only in the new configuration
    void (*changed_line)(void *context, const delta_change &change) = nullptr;
    // The group of the difference reported next, before its headings and its line; given
    // whenever a difference lies in another group than the one given last. Null for a
    // sink that does not count by group.
    void (*group)(void *context, const delta_group &group) = nullptr;
    // Each section of the plan with its title, before the title block; may be null.
    void (*section)(void *context, const report_section &section) = nullptr;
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
