// Currency amounts: the right-aligned field of an amount scaled to the shown unit.
#include "contracts/db_access.h"
#include "formatters/primitives.h"
#include "formatters/record_element.h"
#include "texts/texts.h"

namespace kds {

namespace {

constexpr uint16_t separator_text = 416;  // its first character separates the decimals

// An amount stored with s decimal places, brought to hundredths or to whole units. The
// result may exceed 32 bits (s = 0 in hundredths).
struct scale_row {
    uint32_t factor;   // multiplier
    uint32_t divisor;  // then divided, rounding half up
};
// Rows by s = 0 to 3; column 0 for whole units, column 1 for hundredths.
constexpr scale_row scale_rows[4][2] = {
    // whole units      hundredths
    {{1, 1},            {100, 1}},  // s = 0
    {{1, 10},           {10, 1}},   // s = 1
    {{1, 100},          {1, 1}},    // s = 2
    {{1, 1000},         {1, 10}},   // s = 3
};

// Table 750 element 0 gives the stored decimal places; without the record, or with
// 0xFF in its low byte, amounts are shown as stored, and so for s beyond 3. A record
// shorter than its first word leaves the rest of the word at 0.
uint64_t scaled_amount(uint32_t amount, bool hundredths) {
    alignas(8) uint8_t record[max_record_bytes] = {};
    if (static_cast<uint16_t>(db_rddtb(750, no_index, no_index, record)) == 0) return amount;
    uint16_t s = record_element(record, 0);
    if ((s & 0xFF) == 0xFF || s >= 4) return amount;
    const scale_row &r = scale_rows[s][hundredths ? 1 : 0];
    return (uint64_t{amount} * r.factor + r.divisor / 2) / r.divisor;
}

}  // namespace

// Places are written from the units up, the separator before place 2 when showing
// hundredths; everything left of the leading significant character becomes a space.
// Significant are every non-'0' digit and the units place, and with hundredths the
// separator and both decimal places. Writes positions characters, one more with the
// separator.
void format_amount(const run_state &rs, uint8_t *dst, uint32_t amount, uint8_t positions, uint8_t decimals) {
    bool hundredths = decimals == 1;
    uint64_t rest = scaled_amount(amount, hundredths);
    uint8_t separator = static_cast<uint8_t>(*lookup_text(rs, separator_text, 0));
    unsigned units_place = hundredths ? 2 : 0;

    unsigned at = positions + ((hundredths && positions > 2) ? 1 : 0);
    unsigned lead = at;  // leftmost significant character
    for (unsigned place = 0; place < positions; ++place) {
        if (hundredths && place == 2) {
            dst[--at] = separator;
            lead = at;
        }
        uint8_t digit = static_cast<uint8_t>('0' + rest % 10);
        rest /= 10;
        dst[--at] = digit;
        if (digit != '0' || place <= units_place) lead = at;
    }
    for (unsigned i = 0; i < lead; ++i) dst[i] = ' ';
}

}  // namespace kds
