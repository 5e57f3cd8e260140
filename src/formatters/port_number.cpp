// Port numbers: slot and port of a table-425 index as 100 x slot + port + 1.
#include <cstddef>
#include <cstring>

#include "contracts/db_access.h"
#include "formatters/primitives.h"
#include "formatters/record_element.h"

namespace kds {

namespace {

constexpr uint16_t no_port = 0xFFFF;

// Module types (table 424 element 0) whose ports count two per P, the second when Q is 1.
constexpr uint16_t paired_port_modules[] = {1, 2, 5, 6, 16, 134, 136, 142, 144};
// Module types whose port within the slot is Q; every other type takes P.
constexpr uint16_t q_port_modules[] = {3, 4, 146, 152, 226};

template <std::size_t N>
constexpr bool in_set(const uint16_t (&set)[N], uint16_t t) {
    for (uint16_t v : set)
        if (v == t) return true;
    return false;
}

}  // namespace

// Table 425 gives the slot S and the port values P and Q (low bytes of elements 0 to 2);
// the module type of the slot (table 424) says how they make the port within the slot.
// The buffer is zeroed before each read, so that what a short record does not hold
// reads as 0 and never as a byte of the record read before it.
uint16_t port_number(uint16_t index) {
    alignas(8) uint8_t record[max_record_bytes] = {};
    if (static_cast<uint16_t>(db_rddtb(425, index, no_index, record)) == 0 || record_element(record, 0) == no_port)
        return no_port;
    uint8_t slot = element_low_byte(record, 0);
    uint8_t p = element_low_byte(record, 1);
    uint8_t q = element_low_byte(record, 2);

    std::memset(record, 0, sizeof record);
    if (static_cast<uint16_t>(db_rddtb(424, slot, no_index, record)) == 0) return no_port;
    uint16_t module_type = record_element(record, 0);

    unsigned port = p;
    if (in_set(paired_port_modules, module_type))
        port = 2u * p + (q == 1 ? 1 : 0);
    else if (in_set(q_port_modules, module_type))
        port = q;
    return static_cast<uint16_t>(100u * slot + port + 1);
}

}  // namespace kds
