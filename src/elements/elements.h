// Element values: the renderer that composes the complete text of the element and
// repeat under the cursor, and the row handlers of the list elements.
#pragma once

#include "run/run_state.h"

namespace kds {

// Compose the caption, value and line ends of the element and repeat under the cursor.
void render_element_line(run_state &rs);

}  // namespace kds
