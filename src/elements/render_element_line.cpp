#include "elements/elements.h"
#include "output/line_buffer.h"

namespace kds {

void render_element_line(run_state &rs) {
    if (current_element(rs) != 0) rs.line_len = 0;
    end_line(rs);
}

}  // namespace kds
