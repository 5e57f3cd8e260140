// Reading the 16-bit elements of a record that db_rddtb delivered into a byte buffer.
#pragma once

#include <cstdint>
#include <cstring>

namespace kds {

// Element k of the record at rec (bytes 2k and 2k + 1).
inline uint16_t record_element(const uint8_t *rec, unsigned k) {
    uint16_t e;
    std::memcpy(&e, rec + 2 * k, sizeof e);
    return e;
}

// Low byte of element k: the byte that element-layout digit pairs and characters use.
inline uint8_t element_low_byte(const uint8_t *rec, unsigned k) { return static_cast<uint8_t>(record_element(rec, k)); }

}  // namespace kds
