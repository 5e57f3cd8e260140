// Station list rows: the station rows, the keyed scan of element 19, the number list of
// element 22 and the station codes of element 36.
#include <array>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <span>

#include "captions/absent_rows.h"
#include "captions/layout_steps.h"
#include "captions/step_pool.h"
#include "contracts/db_access.h"
#include "elements/row_handlers.h"
#include "elements/station_row_table.h"
#include "formatters/primitives.h"
#include "formatters/record_element.h"
#include "formatters/table_value.h"
#include "output/cell_recorder.h"
#include "output/line_buffer.h"
#include "run/repeat_counts.h"
#include "texts/texts.h"

namespace kds {

namespace {

using namespace station_row_table;

// The call number of station index k, left-aligned in 6 columns, and a space: the label
// of the station's row.
void put_call_number_cell(run_state &rs, uint16_t k) {
    const uint16_t start = rs.line_len;
    put_call_number(rs, k, call_number_width, align_left);
    mark_row_label(rs, start);
    put_char(rs, ' ');
}

// ---------------------------------------------------------------------------------------
// Scan, number list and station code rows
// ---------------------------------------------------------------------------------------

constexpr uint8_t empty_entry = 0xFF;
constexpr unsigned scan_entry_byte = 6;  // first byte after the key of a keyed record
constexpr uint8_t scan_value_width = 17;

constexpr uint8_t number_width = 3;         // entry number of element 22, right-aligned
constexpr uint8_t number_gap = 18;          // spaces between the entry number and its digits
constexpr unsigned number_digit_elements = 11;

constexpr uint16_t no_code = 0xFFFF;

// True when table 83 holds an entry at the scan position. The entry byte is preset to
// empty, so a position the configuration does not hold counts as empty whatever the
// read returns.
bool scan_entry_present(const run_state &rs) {
    alignas(8) uint8_t record[max_record_bytes];
    std::memset(record, 0, scan_entry_byte);  // the key, its marker and the bytes up to the entry
    std::memcpy(record, &rs.scan_record, sizeof rs.scan_record);
    std::memcpy(record + 2, &key_marker, sizeof key_marker);
    record[scan_entry_byte] = empty_entry;
    db_rddtb(scan_digits_table, no_index, no_index, record);
    return record[scan_entry_byte] != empty_entry;
}

// Read record (index, no index) of `table` into a zeroed buffer; returns the read count.
// Most indexes hold no record: the buffer is zeroed and read again only for one that does.
uint8_t read_indexed_record(int table, uint16_t index, uint8_t *record) {
    if (static_cast<uint8_t>(db_rddtb(table, index, no_index, record)) == 0) return 0;
    std::memset(record, 0, max_record_bytes);
    return static_cast<uint8_t>(db_rddtb(table, index, no_index, record));
}

// The station rows laid out for values that all have no record, made at compile time.
constexpr std::array<absent_row, std::size(station_layouts)> make_absent_rows() {
    std::array<absent_row, std::size(station_layouts)> rows{};
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const station_layout &l = station_layouts[k];
        rows[k] = lay_out_absent_row(std::span<const step>(l.cells.begin(), l.cells.size()));
    }
    return rows;
}
constexpr auto absent_rows = make_absent_rows();

// The cells of the station rows as a run reads them (see step_pool.h), by place.
constexpr std::size_t station_step_count() {
    std::size_t n = 0;
    for (const station_layout &l : station_layouts) n += l.cells.size();
    return n;
}

struct station_cells {
    step_pool<station_step_count()> pool;
    std::array<step_place, std::size(station_layouts)> cells{};
};

constexpr station_cells make_station_cells() {
    station_cells layout;
    for (std::size_t k = 0; k < layout.cells.size(); ++k) layout.cells[k] = layout.pool.add(station_layouts[k].cells);
    return layout;
}
constexpr station_cells station_cell_steps = make_station_cells();

}  // namespace

// Station index k of the repeat (144 up for the high-index elements), then the prefix
// of element 334, the call-number cell and the element's cells.
void print_station_row(run_state &rs) {
    const uint16_t e = current_element(rs);
    const uint8_t layout = e < element_limit ? layout_index[e] : 0;
    if (layout == 0) return;
    const uint16_t k = is_high_index_element(e) ? static_cast<uint16_t>(first_high_index + rs.cursor.repeat_index)
                                                : rs.cursor.repeat_index;
    if (e == prefixed_element) {
        put_text(rs, prefix_text);
        put_char(rs, ' ');
    }
    put_call_number_cell(rs, k);
    const step_place cells = station_cell_steps.cells[layout - 1];
    if (!write_absent_row(rs, absent_rows[layout - 1], nullptr, k))
        run_steps(rs, station_cell_steps.pool.first(cells), cells.count, k);
}

// Element 19: scan the keyed records from scan_record on for the next position with an
// entry in table 83 and a value in table 238; print the 238 value, pad it to 17 and
// print the 83 value. When the scan runs out, this line is the element's last and the
// run notes that the scan has ended.
void print_scan_row(run_state &rs) {
    for (; rs.scan_record < scan_limit; ++rs.scan_record) {
        if (!scan_entry_present(rs)) continue;
        const uint16_t start = rs.line_len;
        const uint8_t n = format_table_value(rs, scan_name_table, no_index, no_index);
        if (n == 0) {
            // A name that begins with its end byte shows no characters, but its entry
            // number is already on the line: take it back, the position is skipped.
            rs.line_len = start;
            drop_cells_from(rs, start);
            continue;
        }
        put_spaces(rs, pad_count(scan_value_width, n));
        format_table_value(rs, scan_digits_table, no_index, no_index);
        ++rs.scan_record;
        return;
    }
    rs.scan_ended = true;
    rs.cursor.repeat_index = static_cast<uint16_t>(rs.cursor.repeat_count - 1);
}

// Element 22: from the repeat index on, the next entry of table 373 that holds digits;
// its entry number right-aligned in 3, 18 spaces and the digits. When none is left the
// repeat index stays at the repeat count and the line has no value.
void print_number_list_row(run_state &rs) {
    alignas(8) uint8_t record[max_record_bytes];
    for (; rs.cursor.repeat_index < rs.cursor.repeat_count; ++rs.cursor.repeat_index) {
        if (read_indexed_record(number_list_table, rs.cursor.repeat_index, record) == 0 || record[0] == empty_entry) continue;
        put_word_number(rs, rs.cursor.repeat_index, number_width, align_right, max_word_digits);
        put_spaces(rs, number_gap);
        recorded_cell digits(rs, {number_list_table, rs.cursor.repeat_index, no_index});
        append_word_digit_pairs(rs, record, number_digit_elements);
        return;
    }
}

// Element 36: from the repeat index on, the next station with a code in table 124; its
// call-number cell, text 700, a space and the code plus 1 in two digits.
void print_station_code_row(run_state &rs) {
    alignas(8) uint8_t record[max_record_bytes];
    for (; rs.cursor.repeat_index < rs.cursor.repeat_count; ++rs.cursor.repeat_index) {
        if (read_indexed_record(code_table, rs.cursor.repeat_index, record) == 0) continue;
        const uint16_t code = record_element(record, 0);
        if (code == no_code) continue;
        put_call_number_cell(rs, rs.cursor.repeat_index);
        put_text(rs, code_label_text);
        put_char(rs, ' ');
        recorded_cell shown(rs, {code_table, rs.cursor.repeat_index, no_index});
        put_two_digits(rs, (code & 0xFFu) + 1u, 0xFF, 1);
        return;
    }
}

}  // namespace kds
