// The plain text the tool writes: the report's own bytes, or the same text in UTF-8,
// written through a file descriptor in blocks as it comes (standard output, or the file
// of -o), never by reopening a name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "output/report_sink.h"
#include "view_text.h"

namespace kds_cli {

// How the plain text is written.
enum class text_form : uint8_t {
    report_bytes,  // the report's own bytes: ISO 8859-1, CR LF
    utf8_lines,    // UTF-8, each line ended by LF alone and without white space at its end
    utf8_charset,  // UTF-8, every line end and space kept as the text has it
    terminal_bytes,  // the report's own bytes for a terminal: its line ends kept, every
                     // other control character written as '?'
    raw_text,        // the report's own bytes: terminal_bytes where the output is a
                     // terminal, else report_bytes (start_text_output decides)
};

// What the command line asks for: --utf8, --raw, or neither.
enum class text_choice : uint8_t { automatic, utf8, raw };

// Whether plain text is written in UTF-8: --utf8; --raw; otherwise on standard output,
// whatever it is (a terminal, a pipe, a file), and not into a file named with -o, which
// gets the report's own bytes as the library writes them.
bool utf8_wanted(text_choice choice, bool to_named_file);

// Text is written once a block of it is held. 16 KB: every page of the block costs a run
// a page fault unless the block is room the run has touched already, and a larger block
// saves fewer write calls than that costs.
inline constexpr std::size_t text_block_size = 16384;

struct text_output {
    int fd = -1;
    text_form form = text_form::report_bytes;
    std::string block;      // text not yet written: `used` bytes of a fixed block, written once full
    std::size_t used = 0;
    std::string converted;  // room for the conversion of one put (the forms in UTF-8 and for a terminal)
    std::string line;       // room for a line whose values hold line ends
    bool cr_pending = false;  // terminal_bytes: a CR is held until the next byte shows it
    bool raw_controls = false;  // a report line of the report's own bytes held a control
                                // character of the image in a value
    int reason = 0;    // errno of the first failed write
    bool failed = false;
};

// The lines of the text (the report's bytes) as --utf8 writes them: each cut of its CR
// and of the spaces and tabs at its end. `each(line, length, ended)` takes each line's
// bytes and whether a line end follows it.
template <typename Each>
void for_each_utf8_line(const uint8_t *p, std::size_t n, Each each) {
    for (std::size_t start = 0; start < n;) {
        const void *line_end = std::memchr(p + start, '\n', n - start);
        const std::size_t end = line_end != nullptr ? static_cast<std::size_t>(static_cast<const uint8_t *>(line_end) - p) : n;
        std::size_t cut = end;
        if (cut > start && p[cut - 1] == '\r') --cut;
        // Lines padded to their width end in long runs of spaces: eight at a time first.
        constexpr uint64_t eight_spaces = 0x2020202020202020u;
        for (uint64_t w; cut - start >= 8 && (std::memcpy(&w, p + cut - 8, 8), w == eight_spaces);) cut -= 8;
        while (cut > start && (p[cut - 1] == ' ' || p[cut - 1] == '\t' || p[cut - 1] == '\r')) --cut;
        each(p + start, cut - start, end < n);
        start = end + 1;
    }
}

// Append the text in UTF-8, each line ended by LF alone: the form of --utf8.
void append_utf8_lines(std::string &held, const uint8_t *p, std::size_t n);

// Begin writing to `fd` in `form`. `room`, when given, is storage the run holds and no
// longer needs (the text of an image once parsed): the block is taken from it, so that
// the output writes into pages the run has touched already.
void start_text_output(text_output &out, int fd, text_form form, std::string room = {});

// Convert n bytes of text by the output's form and write what is held once a block is
// full. In utf8_lines a put holds whole lines. Nothing more is written after a write
// failed.
void put_text(text_output &out, const uint8_t *p, std::size_t n);

// Write what is held. False when any write failed (reason holds why).
bool finish_text_output(text_output &out);

// A sink of report lines that puts each line's text; it ends the run when a write fails.
kds::report_sink report_text_sink(text_output &out);

// A stream whose bytes go to put_text, for writers that write to a stream; closing it
// leaves `out` open. Null when it cannot be had.
std::FILE *open_text_stream(text_output &out);

}  // namespace kds_cli
