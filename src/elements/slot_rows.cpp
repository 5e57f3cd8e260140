// Slot rows: the ports of a slot with their physical port number, and the modules of
// the slots.
#include "elements/row_handlers.h"

namespace kds {

void print_slot_port_row(run_state &) {}

void print_module_row(run_state &) {}

}  // namespace kds
