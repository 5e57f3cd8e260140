// Station list rows: the station rows, the keyed scan of element 19, the number list of
// element 22 and the station codes of element 36.
#include "elements/row_handlers.h"

namespace kds {

void print_station_row(run_state &) {}

void print_scan_row(run_state &) {}

void print_number_list_row(run_state &) {}

void print_station_code_row(run_state &) {}

}  // namespace kds
