// Packed digit strings: dial strings and call numbers stored as 4-bit digit codes, two
// per byte (byte layout) or two in the low byte of each record element (element layout).
#include <cstring>

#include "contracts/db_access.h"
#include "contracts/direct_reads.h"
#include "formatters/primitives.h"
#include "formatters/record_element.h"
#include "output/cell_recorder.h"
#include "output/line_buffer.h"
#include "texts/texts.h"

namespace kds {

namespace {

constexpr uint8_t end_code = 15;
constexpr uint8_t text_code = 13;           // shown as the first character of text 417
constexpr uint16_t text_code_text = 417;
constexpr unsigned max_pairs = 256;         // bytes or elements a work buffer takes
constexpr unsigned work_size = 2 * max_pairs + 1;
static_assert(2 * max_pairs == max_record_bytes, "one element past a full read count stays in the record buffer");

// Character of each digit code below the end code; code 13 is replaced by a text.
constexpr uint8_t code_chars[end_code] = {
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9',  // 0 to 9
    '0',                                               // 10
    '*',                                               // 11
    '#',                                               // 12
    '?',                                               // 13: first character of text 417
    ' ',                                               // 14
};

enum class layout { bytes, elements };

// Unpack at most n pairs into codes ended by 15; returns the codes before the end code
// (up to 2n, so the count may exceed 8 bits here).
unsigned unpack(const uint8_t *src, uint8_t *dst, unsigned n, layout l) {
    unsigned count = 0;
    for (unsigned j = 0; j < n; ++j) {
        uint8_t pair = l == layout::bytes ? src[j] : element_low_byte(src, j);
        dst[count] = pair >> 4;
        if (dst[count] == end_code) return count;
        ++count;
        dst[count] = pair & 0xF;
        if (dst[count] == end_code) return count;
        ++count;
    }
    dst[count] = end_code;
    return count;
}

// Turn the first `count` codes of dst into characters and the end code after them into
// a 0 byte. Code 13 takes one character of text 417; an empty text leaves its end byte.
void render(const run_state &rs, uint8_t *dst, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        if (dst[i] == text_code)
            copy_text(rs, text_code_text, 0, dst + i, 1);
        else
            dst[i] = code_chars[dst[i]];
    }
    dst[count] = 0;
}

unsigned render_pairs(const run_state &rs, const uint8_t *src, uint8_t *dst, unsigned n, layout l) {
    unsigned count = unpack(src, dst, n, l);
    render(rs, dst, count);
    return count;
}

uint8_t append_pairs(run_state &rs, const uint8_t *src, unsigned n, layout l) {
    uint8_t work[work_size];
    unsigned count = render_pairs(rs, src, work, n < max_pairs ? n : max_pairs, l);
    return put_bytes(rs, work, count);
}

}  // namespace

uint8_t unpack_digit_pairs(const uint8_t *src, uint8_t *dst, unsigned n) {
    return static_cast<uint8_t>(unpack(src, dst, n, layout::bytes));
}

uint8_t unpack_word_digit_pairs(const uint8_t *src, uint8_t *dst, unsigned n) {
    return static_cast<uint8_t>(unpack(src, dst, n, layout::elements));
}

uint8_t render_digit_pairs(const run_state &rs, const uint8_t *src, uint8_t *dst, unsigned n) {
    return static_cast<uint8_t>(render_pairs(rs, src, dst, n, layout::bytes));
}

uint8_t render_word_digit_pairs(const run_state &rs, const uint8_t *src, uint8_t *dst, unsigned n) {
    return static_cast<uint8_t>(render_pairs(rs, src, dst, n, layout::elements));
}

uint8_t append_digit_pairs(run_state &rs, const uint8_t *src, unsigned n) {
    return append_pairs(rs, src, n, layout::bytes);
}

uint8_t append_word_digit_pairs(run_state &rs, const uint8_t *src, unsigned n) {
    return append_pairs(rs, src, n, layout::elements);
}

// The number is rendered over one element more than the read count; the record buffer
// is filled with 0xFF first, so an element beyond the record ends the number. Most
// stations have no number: the first read fills nothing, and only a station whose record
// exists is read again into the filled buffer. The cell names the station's record of
// table 56, reached through the value's record when a value shows it.
void put_call_number(run_state &rs, uint16_t index, uint8_t width, uint8_t align) {
    alignas(8) uint8_t record[max_record_bytes];
    open_value_cell(rs, {call_number_table, index, no_index});
    uint8_t n = static_cast<uint8_t>(db_rddtb(call_number_table, index, no_index, record));
    if (n != 0) {
        std::memset(record, 0xFF, sizeof record);
        n = static_cast<uint8_t>(db_rddtb(call_number_table, index, no_index, record));
    }
    set_cell_present(rs, n != 0);
    uint8_t work[work_size];
    uint8_t k = n == 0 ? 0 : render_word_digit_pairs(rs, record, work, n + 1u);
    if (k > width) k = width;
    if (align == align_right) {
        put_spaces(rs, pad_count(width, k));
        put_bytes(rs, work, k);
    } else if (align == align_left) {
        put_bytes(rs, work, k);
        put_spaces(rs, pad_count(width, k));
    }
    close_value_cell(rs);
}

}  // namespace kds
