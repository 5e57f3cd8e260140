// The report and the delta as JSON Lines: one object per report line (report --json) or
// per difference (delta --json), in UTF-8, each value cell with the record it comes
// from. The objects are written one at a time as the lines come.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "delta/delta_sink.h"
#include "json_buffer.h"
#include "output/report_sink.h"
#include "view_choice.h"

namespace kds_cli {

struct json_view {
    std::FILE *out = nullptr;
    bool write_failed = false;
    std::vector<std::string> section_titles;  // by section number, as JSON ("null" for none)
    // The heading lines of the current group, as the JSON strings of an array. In the
    // delta, the headings the comparison showed, for the group whose difference came
    // first after them.
    json_buffer headings;
    uint16_t headings_group = kds::no_heading_group;
    bool headings_waiting = false;  // the delta's headings wait for their first difference
    json_buffer object;             // the objects not yet written, the last one being built
    // The "column" and "column_ref" members of each column of the group, as written while
    // the columns stay the same (of one side of the delta: its generation).
    struct column_members {
        const kds::heading_columns *columns = nullptr;
        uint32_t generation = 0;
        std::array<std::string, kds::max_heading_columns> members;
        std::bitset<kds::max_heading_columns> known;
        // The column index of a cell by the report column it starts at, as found.
        static constexpr uint8_t index_unknown = 0xFD;
        std::array<uint8_t, 256> index_at;
    } column_cache;
    std::string scratch;
    std::string caption;
};

kds::report_sink json_report_sink(json_view &v);
kds::delta_sink json_delta_sink(json_view &v);

// Write what the view still holds. False when any write failed.
bool finish_json_view(json_view &v);

// JSON Lines as a view of the report and of the delta: made on the state's stream, and
// finished (what it holds written) whether or not the run was whole.
kds::report_sink make_json_report(view_state &s);
bool make_json_delta(view_state &s, kds::delta_sink &sink);
bool finish_json(view_state &s, bool whole);

}  // namespace kds_cli
