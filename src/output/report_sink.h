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

namespace kds {

struct report_line {
    uint16_t element;     // element number
    uint16_t repeat;      // repeat index the line was rendered at (100 x slot + port in port lists)
    const uint8_t *text;  // not terminated
    unsigned length;
};

struct report_sink {
    void *context;
    // One line, in report order. Returns false to end the run: the sink's output failed.
    bool (*line)(void *context, const report_line &line);
};

}  // namespace kds
