// A delta sink in front of another that gives it every line with the line ends inside
// its values made DEL (run/line_records.h): for the tool's delta text in UTF-8 or for a
// terminal, which must tell the delta report's own line ends from a name that holds one.
// The report file itself never goes through it.
#pragma once

#include "delta/delta_sink.h"
#include "run/run_state.h"

namespace kds {

// The sink in front of `inner`, and room for the two lines of a change.
struct value_line_ends_filter {
    delta_sink inner;
    uint8_t old_room[line_capacity];
    uint8_t new_room[line_capacity];
};

delta_sink value_line_ends_sink(value_line_ends_filter &filter);

}  // namespace kds
