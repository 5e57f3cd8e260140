// The columns of a group of lines: the heading lines at the top of a group write the
// titles of its columns at fixed widths (a header line) and, on the line below, the
// menu-path reference of each title at the same place. The columns are taken from the
// heading lines as they are composed and held for the lines of the group, so that each
// value cell can be named by the title and reference of the column it stands in.
#pragma once

#include <cstdint>

#include "captions/cell_columns.h"
#include "run/repeat_counts.h"
#include "run/run_state.h"

namespace kds {

// Whether composing the line of element e may change the columns: only a heading line does.
inline bool notes_heading(uint16_t e) { return is_context_element(e); }

// Take the line just composed into the columns of its group when it is a heading line:
// the first heading of a group empties them; a report line with two or more titles is a
// header line, whose titles become the group's columns (covering those of an earlier
// header line where both have one); a reference on a header line belongs to the title
// before it, a reference on a line with one title (a label such as "No.") or none to
// every column of the last header line that starts within the reference's field.
void note_heading_line(run_state &rs);

// No columns: the state at the start of a run.
void clear_heading_columns(run_state &rs);

}  // namespace kds
