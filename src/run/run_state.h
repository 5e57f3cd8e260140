// The run-state record: everything a report run changes while it composes lines.
// One record serves one run; the delta report keeps a copy of one side's part of it
// (line, length, cursor, scan position and end) in that side's snapshot.
#pragma once

#include <cstdint>
#include <cstdio>

#include "contracts/db_access.h"
#include "run/line_records.h"

namespace kds {

// Characters of one report line before its CR LF; characters beyond are dropped.
inline constexpr unsigned line_width = 133;

// Capacity of the line buffer: the text of one element and repeat, line ends included.
// It may hold several report lines (a caption over two lines, the empty line of a group
// end), each up to line_width characters and its CR LF.
inline constexpr unsigned line_capacity = 256;

// Bytes at the end of the line buffer that only line ends may take, so that the line
// ends closing an element's text always find room.
inline constexpr unsigned line_end_room = 6;

// Size of the output buffer; a fill of this size is never reached.
inline constexpr unsigned out_buf_size = 32768;

// Number of text families and entries per family row in the text pointer table.
inline constexpr unsigned text_family_count = 8;
inline constexpr unsigned text_row_entries = 32;
inline constexpr unsigned language_count = 27;

// Rows of the text pointer table.
enum text_family : uint8_t {
    family_co_lost = 0,
    family_co_titel_delta = 1,
    family_day_texts = 2,
    family_call_texte = 3,
    family_month_texts = 4,
    family_info_texte = 5,
    family_texte = 6,
    family_co_titel_neu = 7,
};

// A print plan: a constant list of element numbers.
struct print_plan {
    const uint16_t *first;
    uint16_t length;
};

// The element cursor: the plan entry under it and the repeat being rendered.
struct plan_cursor {
    const uint16_t *position;
    uint16_t repeat_count;
    uint16_t repeat_index;
    uint16_t aux;
};

// The report file and the output buffer in front of it.
struct output_state {
    std::FILE *file;
    uint8_t *out_buf;
    uint16_t fill;      // bytes held in out_buf, 0 to 32767
    bool write_failed;  // a write or the close of the report file failed
    int write_errno;    // errno of the first write or close that failed
    bool borrowed;      // the file is a stream of the caller's: flushed at the end, not closed
};

// In the checked builds (sanitizers, fuzzing) a canary follows the line buffer: a write
// past the buffer lands in the record itself, where AddressSanitizer cannot see it, so
// the canary is checked after each line and before a side's state is restored over the
// record. Every reset of the whole record (run_state{}) sets it anew.
#ifdef KDS_LINE_CANARY
struct line_canary {
    uint8_t bytes[8] = {0xA5, 0x5A, 0xC3, 0x3C, 0x96, 0x69, 0xF0, 0x0F};
};
#endif

struct run_state {
    uint8_t line_buf[line_capacity];
#ifdef KDS_LINE_CANARY
    line_canary canary;
#endif
    uint16_t line_len;
    print_plan plan;
    plan_cursor cursor;
    uint16_t scan_record;
    bool scan_ended;  // the station scan of element 19 has run out of positions
    output_state out;
    // Text pointer table: for array families the address of the language's array,
    // for single-text families the text pointer the library held at binding time.
    const void *texts[text_family_count][text_row_entries];
    // Record buffer of the table value formatter. It is all 0 unless record_held: a
    // record was found into it since it was last cleared.
    alignas(8) uint8_t record_buf[max_record_bytes];
    bool record_held;
    // The value cells and caption spans of the line, and the columns of its group.
    line_records records;
    heading_columns columns;
};

// Element number under the cursor.
inline uint16_t current_element(const run_state &rs) { return *rs.cursor.position; }

}  // namespace kds
