// Currency amounts (tables 8 and 74), the date of table 11 and the time of table 15.
#include <cstring>

#include "contracts/db_access.h"
#include "formatters/composite_renderings.h"
#include "formatters/primitives.h"
#include "formatters/record_element.h"
#include "output/line_buffer.h"

namespace kds {

namespace {

constexpr int amount_format_table = 72;
constexpr uint8_t amount_field = 11;  // columns of the amount; one space follows

// Zero amounts are written as they stand, with a comma whatever the report language.
constexpr uint8_t zero_whole_units[amount_field + 1] = "         00";
constexpr uint8_t zero_hundredths[amount_field + 1] = "       0,00";

// The amount-format flag: elements 1 (low half) and 2 (high half) of table 72, record 0.
// 0 shows whole units, 1 two decimal places; without the record, whole units.
uint32_t amount_format() {
    alignas(8) uint8_t record[max_record_bytes] = {};
    if (static_cast<uint8_t>(db_rddtb(amount_format_table, 0, no_index, record)) == 0) return 0;
    return record_element(record, 1) | uint32_t{record_element(record, 2)} << 16;
}

}  // namespace

// The stored amount in 11 columns and a space. Positions and decimals follow the flag;
// the field is rendered into a work buffer of spaces, so a flag with no rendering of its
// own still fills all 11 columns.
uint8_t render_amount(run_state &rs, const table_read &read) {
    const uint32_t format = amount_format();
    uint32_t amount;
    std::memcpy(&amount, read.record, sizeof amount);
    if (amount == 0) {
        put_bytes(rs, format == 0 ? zero_whole_units : zero_hundredths, amount_field);
    } else {
        uint8_t field[amount_field];
        std::memset(field, ' ', sizeof field);
        format_amount(rs, field, amount, format == 0 ? 11 : 10, static_cast<uint8_t>(format));
        put_bytes(rs, field, amount_field);
    }
    put_char(rs, ' ');
    return read.count;
}

// The date elements hold day, month and year; put_date takes them year first.
uint8_t render_date(run_state &rs, const table_read &read) {
    const uint8_t d[3] = {element_low_byte(read.record, date_elements[2]),
                          element_low_byte(read.record, date_elements[1]),
                          element_low_byte(read.record, date_elements[0])};
    put_date(rs, d);
    return read.count;
}

// The time elements hold hours, minutes and seconds.
uint8_t render_time(run_state &rs, const table_read &read) {
    const uint8_t t[3] = {element_low_byte(read.record, time_elements[0]),
                          element_low_byte(read.record, time_elements[1]),
                          element_low_byte(read.record, time_elements[2])};
    put_time(rs, t);
    return read.count;
}

}  // namespace kds
