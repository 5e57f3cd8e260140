#include "run/feature_flags.h"

#include <cstring>

#include "contracts/db_access.h"

namespace kds {

bool feature_flag(uint16_t n) {
    // Zeroed: a record shorter than its first word leaves the rest of the word at 0.
    alignas(8) uint8_t record[max_record_bytes] = {};
    if (static_cast<uint8_t>(db_rddtb(577, n, no_index, record)) == 0) return false;
    uint16_t first;
    std::memcpy(&first, record, sizeof first);
    return first != 0;
}

}  // namespace kds
