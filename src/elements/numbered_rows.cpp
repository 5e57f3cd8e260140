// Numbered list rows: the entry number followed by the entry's values in fixed columns.
#include "elements/row_handlers.h"

namespace kds {

void print_numbered_row(run_state &) {}

}  // namespace kds
