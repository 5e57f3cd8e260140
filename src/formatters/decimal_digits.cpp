// Decimal and hexadecimal digit buffers.
#include "formatters/primitives.h"

namespace kds {

namespace {

constexpr uint8_t hex_chars[] = "0123456789ABCDEF";
constexpr unsigned max_hex_digits = 8;  // places of a 32-bit value

}  // namespace

void to_decimal_digits(uint32_t v, uint8_t *buf, uint8_t term) {
    uint8_t reversed[10];
    unsigned n = 0;
    do {
        reversed[n++] = static_cast<uint8_t>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    for (unsigned i = 0; i < n; ++i) buf[i] = reversed[n - 1 - i];
    buf[n] = term;
}

void byte_to_decimal_digits(unsigned v, uint8_t *buf, uint8_t term) {
    to_decimal_digits(static_cast<uint8_t>(v), buf, term);
}

// A byte missing from the first 256 gives 0, as for an empty buffer.
uint8_t find_byte(const uint8_t *buf, uint8_t b) {
    for (unsigned i = 0; i < 256; ++i)
        if (buf[i] == b) return static_cast<uint8_t>(i);
    return 0;
}

void to_hex_digits(uint32_t v, uint8_t *buf, unsigned n) {
    if (n > max_hex_digits) return;
    for (unsigned i = n; i-- > 0; v >>= 4) buf[i] = hex_chars[v & 0xF];
}

}  // namespace kds
