// Values that read a second table with element 0 of their record: the eight columns of
// tables 4 and 78 (entries of table 57) and the prefixed numbers of tables 302 and 304
// (a prefix of table 96 in front of the number).
#include <cstring>

#include "contracts/db_access.h"
#include "formatters/composite_renderings.h"
#include "formatters/primitives.h"
#include "formatters/record_element.h"
#include "output/cell_recorder.h"
#include "output/line_buffer.h"

namespace kds {

namespace {

constexpr uint16_t column_table = 57;
constexpr uint16_t columns = 8;
constexpr uint8_t column_gap = 2;

constexpr uint16_t prefix_table = 96;
constexpr uint16_t prefix_entries = 10;
constexpr unsigned prefix_elements = 4;
constexpr uint8_t empty_prefix = 0xFF;  // first byte of an empty prefix entry; also "no prefix set"

constexpr uint8_t no_separator = 0xFF;

}  // namespace

// For column i from 0 to 7, entry (element 0, i) of table 57: the low byte of its
// element 0 as two digits (tens '0' blanked), or "--" without the entry; two spaces after
// each column. Each column is a cell of its own, its entry reached through the record.
uint8_t render_eight_columns(run_state &rs, const table_read &read) {
    const uint16_t key = record_element(read.record, 0);
    const record_address via = {read.table, read.idx1, read.idx2};
    drop_open_cell(rs);
    alignas(8) uint8_t entry[max_record_bytes] = {};
    for (uint16_t i = 0; i < columns; ++i) {
        const uint16_t start = rs.line_len;
        const bool present = static_cast<uint8_t>(db_rddtb(column_table, key, i, entry)) != 0;
        if (present) {
            put_two_digits(rs, element_low_byte(entry, 0), no_separator, 0);
        } else {
            put_hyphens(rs, 2);
        }
        add_value_cell(rs, {start, static_cast<uint16_t>(rs.line_len - start), {column_table, key, i}, via, present,
                            false});
        put_spaces(rs, column_gap);
    }
    return read.count;
}

// '-' when no prefix is set. Otherwise the first non-empty of the ten prefix entries
// (element 0, i) of table 96 (four elements), then the number from element 1 over the
// read count of elements. Returns the characters of both; without a prefix entry nothing
// is appended. Each entry is read into a buffer of 0xFF, so a short prefix ends where
// its record does.
uint8_t render_prefixed_number(run_state &rs, const table_read &read) {
    const uint16_t key = record_element(read.record, 0);
    if (static_cast<uint8_t>(key) == empty_prefix) {
        put_char(rs, '-');
        return 1;
    }
    alignas(8) uint8_t prefix[max_record_bytes];
    for (uint16_t i = 0; i < prefix_entries; ++i) {
        std::memset(prefix, 0xFF, sizeof prefix);
        if (static_cast<uint8_t>(db_rddtb(prefix_table, key, i, prefix)) == 0 || prefix[0] == empty_prefix)
            continue;
        // The cell shows the prefix entry, reached through the record.
        open_value_cell(rs, {prefix_table, key, i});
        set_cell_present(rs, true);
        close_value_cell(rs);
        const uint8_t shown = append_word_digit_pairs(rs, prefix, prefix_elements);
        return static_cast<uint8_t>(shown + append_word_digit_pairs(rs, read.record + 2, read.count));
    }
    return read.count;
}

}  // namespace kds
