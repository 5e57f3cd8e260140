// Text of the delta views: the report's ISO 8859-1 bytes converted for the output,
// control bytes made harmless, HTML escaping, and report lines written piece by piece
// (one piece per line of text) with marked stretches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "accs_image.h"
#include "delta/delta_sink.h"

namespace kds_cli {

// How the output encodes characters beyond ASCII.
enum class charset : uint8_t {
    latin1,  // the report's own bytes
    utf8,
};

// Where a text comes from, which decides how its bytes are read.
enum class text_source : uint8_t {
    report,  // ISO 8859-1, the bytes of report lines
    name,    // a file name or a title holding names: UTF-8 where it is valid, else ISO 8859-1
};

// Append n bytes of text to out in the output's charset, HTML-escaped when `html`.
// Control characters (C0 but tab, DEL, C1) stand as U+FFFD in UTF-8 and as '?' in
// ISO 8859-1, so no text of an image can act on a terminal or the page.
void append_text(std::string &out, const uint8_t *p, std::size_t n, text_source source, charset cs,
                 bool html);

// The start of the views' HTML pages, up to their title and styles.
extern const char html_page_start[];

// The UTF-8 of one byte of a report as the views write it, a control character as
// U+FFFD, into out (4 bytes of room). Returns the bytes written (1 to 3).
unsigned utf8_of_report_byte(uint8_t c, char *out);

inline void append_text(std::string &out, const char *s, text_source source, charset cs, bool html) {
    append_text(out, reinterpret_cast<const uint8_t *>(s), std::char_traits<char>::length(s), source, cs,
                html);
}

// A stretch of a line, [start, end) in bytes.
struct span {
    unsigned start;
    unsigned end;
};

// What the pages show on hover over a value, HTML-escaped: its record, the record it was
// reached through, "no record" where it does not exist, and the place of the image file
// `file` that wrote it: "table 55, record 3; office.kds:117".
void append_value_title(std::string &out, const kds::value_cell &c, const accs_image *image, const std::string &file);

// A value cell of a line, [start, end) without the spaces that pad its column, and its
// title on hover; a value whose record does not exist is marked absent.
struct titled_span {
    unsigned start;
    unsigned end;
    std::string title;
    bool present = true;
};

// The value cells of a line (none for a line without records), titled as above.
std::vector<titled_span> value_spans(const kds::delta_line &line, const accs_image *image, const std::string &file);

// The stretches of the old or the new line of a change that differ: the words of that
// line that differ from the other line at one of their bytes (every word of the old line
// when the new line became blank), words parted by a single space joined into one.
std::vector<span> changed_spans(const kds::delta_change &change, bool old_side);

// How a view writes a report line: what comes around each line of text and around each
// marked stretch. Marks are closed and opened again across a line end.
struct line_markup {
    const char *line_open;   // before each line of text
    const char *line_close;  // after it, before the line end
    const char *mark_open;
    const char *mark_close;
    const char *line_end;    // between the lines of text of a report line
    const char *last_end;    // after the last line of text
};

// "12. Title": a section's number and its title (report bytes, runs of spaces as one),
// "12. Lines without caption" for a section without one; HTML-escaped when `html`.
void append_section_label(std::string &out, const kds::report_section &s, charset cs, bool html);

// Append a report line, its line ends taken for piece boundaries, the stretches in
// `marks` (sorted, not overlapping) marked; `prefix` goes after line_open of the first
// piece. Each value in `values` (sorted, not overlapping; HTML only) is a span with its
// title, around the marks within it.
void append_line(std::string &out, kds::delta_line line, const std::vector<span> &marks,
                 const line_markup &m, const char *prefix, charset cs, bool html,
                 const std::vector<titled_span> &values = {});

// Write the whole of `text` into `out`. False when the write failed.
bool write_whole(std::FILE *out, const std::string &text);

}  // namespace kds_cli
