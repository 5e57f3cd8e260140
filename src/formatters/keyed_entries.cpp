// Keyed entries of the station scan: the digit string of table 83 and the numbered name
// of table 238. Their bytes start at byte 6, after the entry number, the key marker and
// a spare word; the read count is the number of these bytes.
#include "formatters/composite_renderings.h"
#include "formatters/primitives.h"
#include "formatters/record_element.h"
#include "output/line_buffer.h"

namespace kds {

namespace {

constexpr unsigned keyed_data = 6;        // first byte after the key
constexpr uint8_t empty_entry = 0xFF;     // first byte of an empty entry; ends a name
constexpr uint8_t digits_column = 39;     // the digit string of table 83
constexpr uint8_t name_column = 17;       // the name of table 238
constexpr uint8_t entry_places = 3;       // the entry number of table 238

}  // namespace

// The digit string padded to 39 columns; an empty entry appends nothing. Returns the
// digits shown.
uint8_t render_keyed_digits(run_state &rs, const table_read &read) {
    const uint8_t *digits = read.record + keyed_data;
    if (digits[0] == empty_entry) return read.count;
    const uint8_t n = append_digit_pairs(rs, digits, read.count);
    put_spaces(rs, pad_count(digits_column, n));
    return n;
}

// The entry number in three places with leading zeros and a space, then the name up to
// its 0xFF or the read count. Returns the name's characters; an empty name (one byte,
// 0xFF) is shown as the blank name column and returns its width.
uint8_t render_keyed_name(run_state &rs, const table_read &read) {
    put_word_number(rs, record_element(read.record, 0), entry_places, align_zero_fill, max_word_digits);
    put_char(rs, ' ');

    const uint8_t *name = read.record + keyed_data;
    if (read.count == 1 && name[0] == empty_entry) {
        put_spaces(rs, name_column);
        return name_column;
    }
    uint8_t n = 0;
    while (n < read.count && name[n] != empty_entry) ++n;
    put_bytes(rs, name, n);
    return n;
}

}  // namespace kds
