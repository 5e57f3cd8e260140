// Trunk port rows: the ports whose logical port lies in the trunk range.
#include "elements/row_handlers.h"

namespace kds {

void print_trunk_port_row(run_state &) {}

void print_trunk_module_row(run_state &) {}

}  // namespace kds
