// The promises of the delta report, checked on the events of one comparison and on the
// delta report file written for the same two images: every event has one of the forms
// the delta report knows, the file is exactly their framing, and no place of the report
// is written both as lost and as new.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "delta/delta_sink.h"
#include "delta/delta_steps.h"
#include "event_recorder.h"
#include "run/run_state.h"

namespace kds_fuzz {

// Where a side stood when it reported a lost or new line: its plan entry, repeat and
// station scan position.
struct line_place {
    std::ptrdiff_t entry;
    uint16_t repeat;
    uint16_t scan;
    bool scan_ended;
    bool operator==(const line_place &) const = default;
};

// The events of one comparison, the places of its lost and new lines, and the changed
// lines whose sides did not stand at the same place of the report.
struct delta_recording {
    kds_test::recording events;
    std::vector<line_place> lost_places;
    std::vector<line_place> new_places;
    std::vector<line_place> changed_places;  // the new side's place
    unsigned changes_apart = 0;
};

// Compare the two images with report_delta on `rs` and record what it reports. The
// places are read from the sides' snapshots as each line is reported.
bool record_delta(kds::run_state &rs, int mode, void *old_db, void *new_db, const char *old_name,
                  const char *new_name, delta_recording &r);

// The delta report file as its framing writes the events, line form by line form.
std::string framed_delta(const kds_test::recording &events);

// Stop with a message when an event breaks its form, when a realignment or a heading
// block is not followed by what it opens, or when a place is written as lost and as
// new. `what` names the comparison in the message.
void check_delta_events(const delta_recording &r, const char *what);

// Stop with a message unless the comparison reported exactly the lines in which the two
// reports, each rendered alone, differ: every place both reports hold with lines that
// differ in any byte or in length (a line that only extends the other one too) as a
// changed line, and no other; every place only the old report holds as a lost line, and
// only the new report as a new one. The last plan entry is left out: a side that has run
// out there compares its last line with each further line of the other.
void check_every_difference_reported(int mode, void *old_db, void *new_db, const delta_recording &r,
                                     const char *what);

}  // namespace kds_fuzz
