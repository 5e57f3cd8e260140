// Element values: the renderer that composes the complete text of the element and
// repeat under the cursor, and the row handlers of the list elements.
#pragma once

#include "run/run_state.h"

namespace kds {

// Whether rendering element e keeps what the line holds: element 0 follows the CR LF
// in front of the first line. Every other element starts its line afresh.
inline bool keeps_line(uint16_t e) { return e == 0; }

// Compose the caption, value and line ends of the element and repeat under the cursor.
void render_element_line(run_state &rs);

}  // namespace kds
