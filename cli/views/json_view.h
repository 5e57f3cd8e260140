// The report and the delta as JSON Lines: one object naming the image (or the two images
// of the delta), then one object per report line (report --json) or per difference
// (delta --json), in UTF-8, each value cell with the record it comes from and the line
// of the image file that wrote that record. The objects are written one at a time as
// the lines come.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "accs_image.h"
#include "delta/delta_sink.h"
#include "json_buffer.h"
#include "output/report_sink.h"
#include "view_choice.h"

namespace kds_cli {

// An image of the stream: the file as named on the command line ("-" for standard
// input), the image for the lines of its records, and the first line of its report.
struct json_image {
    const char *name = nullptr;
    const accs_image *image = nullptr;
    std::string first_line;  // the report's bytes, without line end
};

struct json_view {
    std::FILE *out = nullptr;
    bool write_failed = false;
    // The image of the report, or the old and the new image of the delta (old_image.name
    // null for the report). The object that names them comes first.
    json_image image;
    json_image old_image;
    bool started = false;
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

// The first line of the report of an image (the date and time of its configuration):
// the first report line with text, without the spaces at its end. Renders that line only.
std::string first_report_line(int mode, void *db);

// Write what the view still holds. False when any write failed.
bool finish_json_view(json_view &v);

// JSON Lines as a view of the report and of the delta: made on the state's stream, and
// finished (what it holds written) whether or not the run was whole.
kds::report_sink make_json_report(view_state &s);
bool make_json_delta(view_state &s, kds::delta_sink &sink);
bool finish_json(view_state &s, bool whole);

}  // namespace kds_cli
