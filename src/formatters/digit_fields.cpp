// Two-digit fields, dates, times and numbers placed in a fixed width on the line.
#include "contracts/db_access.h"
#include "formatters/primitives.h"
#include "formatters/record_element.h"
#include "output/line_buffer.h"

namespace kds {

namespace {

constexpr uint8_t no_separator = 0xFF;
constexpr uint16_t month_first_order = 41;  // table 9 word 0: dates shown month first

// Index of the first shown digit of `count` digit characters (most significant first):
// leading '0's are dropped, the last place always stays.
uint8_t shown_start(const uint8_t *places, uint8_t count) {
    uint8_t start = 0;
    while (start + 1 < count && places[start] == '0') ++start;
    return start;
}

// Place `count` digit characters in `width` columns by align; align 2 fills with zeros
// when `zero_fill` is set, every other code writes only width spaces.
void place_digits(run_state &rs, const uint8_t *digits, uint8_t count, uint8_t width, uint8_t align,
                  bool zero_fill) {
    switch (align) {
    case align_right:
        put_spaces(rs, pad_count(width, count));
        put_bytes(rs, digits, count);
        break;
    case align_left:
        put_bytes(rs, digits, count);
        put_spaces(rs, pad_count(width, count));
        break;
    case align_zero_fill:
        if (zero_fill) {
            put_zeros(rs, pad_count(width, count));
            put_bytes(rs, digits, count);
            break;
        }
        [[fallthrough]];
    default:
        put_spaces(rs, width);
        break;
    }
}

}  // namespace

// The tens digit is ORed onto '0', not added: 100 to 159 give ':' to '?', and from 160
// on the 0x10 bit vanishes into '0', so that the field shows v - 160.
uint8_t tens_char(unsigned v) { return static_cast<uint8_t>(static_cast<uint8_t>(v) / 10 | '0'); }

uint8_t units_char(unsigned v) { return static_cast<uint8_t>('0' + static_cast<uint8_t>(v) % 10); }

void put_two_digits(run_state &rs, unsigned v, uint8_t sep, unsigned keep_zero) {
    uint8_t tens = tens_char(v);
    if (tens == '0' && static_cast<uint8_t>(keep_zero) == 0) tens = ' ';
    put_char(rs, tens);
    put_char(rs, units_char(v));
    if (sep != no_separator) put_char(rs, sep);
}

// Table 9 says how dates are ordered; a missing record shows them day first. The
// record buffer is zeroed: a record shorter than its first word leaves the rest at 0.
void put_date(run_state &rs, const uint8_t d[3]) {
    alignas(8) uint8_t record[max_record_bytes] = {};
    bool month_first = static_cast<uint16_t>(db_rddtb(9, no_index, no_index, record)) != 0 &&
                       record_element(record, 0) == month_first_order;
    put_two_digits(rs, month_first ? d[1] : d[2], '.', 1);
    put_two_digits(rs, month_first ? d[2] : d[1], '.', 1);
    put_two_digits(rs, d[0], no_separator, 1);
}

void put_time(run_state &rs, const uint8_t t[3]) {
    put_two_digits(rs, t[0], ':', 1);
    put_two_digits(rs, t[1], ':', 1);
    put_two_digits(rs, t[2], no_separator, 1);
}

void put_zeros(run_state &rs, uint8_t n) {
    for (unsigned i = 0; i < n; ++i) put_char(rs, '0');
}

void put_hyphens(run_state &rs, uint8_t n) {
    for (unsigned i = 0; i < n; ++i) put_char(rs, '-');
}

void put_byte_number(run_state &rs, unsigned v, uint8_t width, uint8_t align) {
    uint8_t b = static_cast<uint8_t>(v);
    const uint8_t places[3] = {static_cast<uint8_t>('0' + b / 100), static_cast<uint8_t>('0' + b / 10 % 10),
                                units_char(b)};
    uint8_t start = shown_start(places, 3);
    place_digits(rs, places + start, static_cast<uint8_t>(3 - start), width, align, false);
}

// The lowest `digits` places of the 16-bit v; a count of 0 is taken as 1.
void put_word_number(run_state &rs, unsigned v, uint8_t width, uint8_t align, uint8_t digits) {
    if (digits > max_word_digits) digits = max_word_digits;
    if (digits == 0) digits = 1;
    uint16_t w = static_cast<uint16_t>(v);
    uint8_t places[max_word_digits];
    for (unsigned i = digits; i-- > 0; w /= 10) places[i] = static_cast<uint8_t>('0' + w % 10);
    uint8_t start = shown_start(places, digits);
    place_digits(rs, places + start, static_cast<uint8_t>(digits - start), width, align, true);
}

}  // namespace kds
