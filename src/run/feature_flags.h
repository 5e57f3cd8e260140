// Feature flags of the configuration: record (n, no index) of table 577 exists and its
// first word is nonzero. Read afresh at every use.
#pragma once

#include <cstdint>

namespace kds {

bool feature_flag(uint16_t n);

}  // namespace kds
