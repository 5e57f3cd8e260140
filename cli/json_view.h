// The report and the delta as JSON Lines: one object per report line (report --json) or
// per difference (delta --json), in UTF-8, each value cell with the record it comes
// from. The objects are written one at a time as the lines come.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "delta/delta_sink.h"
#include "output/report_sink.h"

namespace kds_cli {

struct json_view {
    std::FILE *out = nullptr;
    bool write_failed = false;
    std::vector<std::string> section_titles;  // by section number, as JSON ("null" for none)
    // The heading lines of the current group, as JSON strings. In the delta, the headings
    // the comparison showed, for the group whose difference came first after them.
    std::vector<std::string> headings;
    uint16_t headings_group = kds::no_group;
    bool headings_waiting = false;  // the delta's headings wait for their first difference
    std::string object;             // the object being written
    std::string scratch;
};

kds::report_sink json_report_sink(json_view &v);
kds::delta_sink json_delta_sink(json_view &v);

}  // namespace kds_cli
