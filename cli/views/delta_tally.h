// The differences of a comparison counted by heading group: what --stat shows, what
// --exit-code and --quiet tell, and the summary line that the colour view and the HTML
// page end with. Every view counts through this one tally.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "delta/delta_sink.h"
#include "view_text.h"

namespace kds_cli {

// One heading group that has differences, and how many of each kind.
struct group_count {
    uint16_t entry;    // the group's plan entry (kds::no_group: the lines before the first heading)
    std::string name;  // its first heading line, trimmed, at most 60 characters; the report's bytes
    unsigned lost;
    unsigned added;
    unsigned changed;
};

// The counts of one comparison. The first lines (the date and time of the configuration)
// count as no difference.
struct delta_tally {
    std::vector<group_count> groups;  // in the order they were first met
    std::size_t current = no_current;  // index of the group of the differences now reported
    unsigned lost = 0;
    unsigned added = 0;
    unsigned changed = 0;
    // A value of a line shown from the old or the new image holds a control character.
    bool old_controls = false;
    bool new_controls = false;

    static constexpr std::size_t no_current = SIZE_MAX;
};

// Whether the reports differ in more than their first lines.
bool reports_differ(const delta_tally &t);

// "G groups, L lost, N new, C changed".
std::string summary_line(const delta_tally &t);

// The text of --stat: one line per group with a difference, "NAME  | L lost, N new,
// C changed" with the names padded to the longest, then the summary line; lines end
// with LF, the names converted to `cs`.
std::string stat_text(const delta_tally &t, charset cs);

// A sink that counts every event into `tally` and passes it on to `inner` (null: to
// nothing). Both must outlive the comparison.
struct tallied_sink {
    delta_tally *tally;
    const kds::delta_sink *inner;
};

kds::delta_sink tally_sink(tallied_sink &t);

// The label of a heading group that the colour view and the page write before its first
// difference, as a diff writes a hunk header: the number and title of the section its
// first heading stands in ("12. Trunk Polarity reversal"), "(no heading)" for the lines
// before the first heading.
void append_group_label(std::string &out, const kds::delta_group &g, charset cs, bool html);

}  // namespace kds_cli
