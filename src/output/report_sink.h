// What a report run renders, reported line by line to a sink: a record of functions and
// the context they are called with. The report file's writer is one sink; the tool
// writes other views of the same lines.
//
// A line is the text of one element and repeat as the report file holds it: the
// report's own bytes (ISO 8859-1), ended by CR LF, and holding more than one CR LF where
// the element writes more than one report line (a caption over two lines, the empty
// line after a group). The text is never empty and lives only for the call.
#pragma once

#include <cstdint>

#include "run/line_records.h"

namespace kds {

// With its text, a line carries what its composition recorded: its section, whether it
// is a heading line and whether it begins a new group of headings, its value cells and
// caption spans, and the columns of its group (run/line_records.h).
struct report_line {
    uint16_t element;     // element number
    uint16_t repeat;      // repeat index the line was rendered at (100 x slot + port in port lists)
    const uint8_t *text;  // not terminated
    unsigned length;
    uint16_t section = 0;
    bool heading = false;
    bool begins_group = false;
    const line_records *records = nullptr;
    const heading_columns *columns = nullptr;
};

// A section of the report: its number and its title in the report's language (the
// report's own bytes, runs of spaces as one); length 0 for a section without caption.
struct report_section {
    uint16_t number;
    const uint8_t *title;
    unsigned title_length;
};

// Filled by name (designated initializers), every slot none unless named; a sink names
// line, and section where it uses the sections.
struct report_sink {
    void *context = nullptr;
    // One line, in report order. Returns false to end the run: the sink's output failed.
    bool (*line)(void *context, const report_line &line) = nullptr;
    // Each section that the run's plan prints, in order, before the first line; a sink
    // without a use for them leaves it null.
    void (*section)(void *context, const report_section &section) = nullptr;
};

}  // namespace kds
