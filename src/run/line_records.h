// What the composition of a line records besides its text: every value cell with the
// record it shows, the spans of its caption (column titles and menu-path references),
// and, across lines, the columns that the heading lines of the current group set up.
// All of it lives in fixed space in the run state; views read it to tell which record
// a value comes from and under which column it stands. The report's bytes do not
// depend on it.
#pragma once

#include <cstdint>
#include <cstring>

namespace kds {

// Table number of an address that names no record.
inline constexpr uint16_t no_table = 0xFFFF;

// One record of the configuration: its table and the two indexes as read (0xFFFF: no
// index). For the keyed tables 83 and 238, idx1 holds the entry key.
struct record_address {
    uint16_t table;
    uint16_t idx1;
    uint16_t idx2;
};

// A value cell of the line: where it was written, from which record, and whether the
// record exists. `via` is the record read first where the value was reached through
// it (a station index whose call number table 56 holds, a link to another table);
// via.table is no_table for a value read directly. A label names the row of a list it
// stands at the start of (the call number of a station row, the port of a port row)
// rather than showing one of its values.
struct value_cell {
    uint16_t start;   // offset in line_buf
    uint16_t length;  // bytes written, hyphens filling its column included
    record_address record;
    record_address via;
    bool present;
    bool keyed;  // record.idx1 is the entry key of a keyed table
    bool label = false;
};

// Most value cells one element and repeat records; a line never shows more (16 values
// and a number cell in the widest rows). Cells beyond are not recorded.
inline constexpr unsigned max_cells = 32;

// A span of the caption: a column title (text or column number) or a menu-path
// reference, at an offset of line_buf. `width` is the field it takes, its padding
// included (a text or reference cut or padded to a width); `length` what was printed.
enum class caption_span_kind : uint8_t { title, reference };

struct caption_span {
    uint16_t start;
    uint8_t length;
    uint8_t width;
    caption_span_kind kind;
};

inline constexpr unsigned max_caption_spans = 24;

// The records of the line being composed, cleared with the line.
struct line_records {
    value_cell cells[max_cells];
    uint8_t cell_count;
    uint8_t open_depth;  // value cells being written, one inside the other
    uint8_t open_cell;   // the outermost of them, or no_open_cell when it was not recorded
    uint16_t caption_start;  // the caption: [caption_start, caption_end) of line_buf
    uint16_t caption_end;
    bool composing_caption;
    caption_span spans[max_caption_spans];
    uint8_t span_count;
};

inline constexpr uint8_t no_open_cell = 0xFF;

// Copy the records of a line as far as they are used (the cells and spans up to their
// counts): the delta report keeps a side's records after each of its renderings. Every
// field is named in the binding, so that a field added to line_records and left out here
// fails to build.
inline void copy_line_records(line_records &to, const line_records &from) {
    const auto &[cells, cell_count, open_depth, open_cell, caption_start, caption_end, composing_caption, spans,
                 span_count] = from;
    std::memcpy(to.cells, cells, cell_count * sizeof cells[0]);
    to.cell_count = cell_count;
    to.open_depth = open_depth;
    to.open_cell = open_cell;
    to.caption_start = caption_start;
    to.caption_end = caption_end;
    to.composing_caption = composing_caption;
    std::memcpy(to.spans, spans, span_count * sizeof spans[0]);
    to.span_count = span_count;
}

// A column of the heading lines of the current group: the report column it starts at,
// its title and reference (bytes in the pool of heading_columns), and the header line
// it came from (a later header line covers an earlier one where both have a column).
struct heading_column {
    uint8_t start;
    uint8_t layer;
    uint16_t title;  // offset in the pool
    uint8_t title_length;
    uint16_t ref;
    uint8_t ref_length;
};

inline constexpr unsigned max_heading_columns = 40;
inline constexpr unsigned heading_pool_size = 768;

// The columns that the heading lines of the current group set up, from the first header
// line on; emptied when a new group of headings begins. `group` is the element whose
// heading began the group (no_heading_group before the first), `generation` counts the changes
// (a view may keep what it made of the columns while it stays), `last_heading` the plan
// entry and repeat of the heading line taken last, so that a line rendered twice counts
// once.
struct heading_columns {
    heading_column columns[max_heading_columns];
    uint8_t count;
    uint8_t layers;
    uint16_t pool_used;
    uint16_t group;
    uint32_t generation;
    const uint16_t *last_heading;
    uint16_t last_repeat;
    uint8_t pool[heading_pool_size];
};

inline constexpr uint16_t no_heading_group = 0;  // element 0 is no heading

// Copy the columns of a group as far as they are used (the columns up to their count,
// the pool up to its fill): a delta side keeps and restores its columns around each
// heading line it renders. Every field is named in the binding, so that a field added to
// heading_columns and left out here fails to build.
inline void copy_heading_columns(heading_columns &to, const heading_columns &from) {
    const auto &[columns, count, layers, pool_used, group, generation, last_heading, last_repeat, pool] = from;
    std::memcpy(to.columns, columns, count * sizeof columns[0]);
    to.count = count;
    to.layers = layers;
    to.pool_used = pool_used;
    to.group = group;
    to.generation = generation;
    to.last_heading = last_heading;
    to.last_repeat = last_repeat;
    std::memcpy(to.pool, pool, pool_used);
}

// Where the bytes of the image in a value cell end, in a line of `length` bytes: the
// cell's end, cut at the line's; its start for a cell whose record does not exist, which
// holds only the report's own hyphens or blanks.
inline unsigned image_bytes_end(const value_cell &cell, unsigned length) {
    if (!cell.present) return cell.start;
    return cell.start + cell.length < length ? cell.start + cell.length : length;
}

// A control character in the report's ISO 8859-1: C0, DEL or C1.
inline bool is_value_control(uint8_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Whether a value cell of the line holds a control character: a byte of the image that
// would act on a terminal or, as CR LF, start a line of its own. Most cells of a line
// show no record and hold none of the image's bytes: their flags are tested four at a
// time until a cell shows one.
inline bool values_hold_controls(const uint8_t *text, unsigned length, const line_records *records) {
    if (records == nullptr) return false;
    const value_cell *cell = records->cells;
    const unsigned count = records->cell_count < max_cells ? records->cell_count : max_cells;
    const value_cell *const end = cell + count, *const end_of_fours = cell + (count & ~3u);
    while (cell != end_of_fours && !(cell[0].present | cell[1].present | cell[2].present | cell[3].present)) cell += 4;
    for (; cell != end; ++cell)
        for (unsigned at = cell->start, stop = image_bytes_end(*cell, length); at < stop; ++at)
            if (is_value_control(text[at])) return true;
    return false;
}

// A line's text for a view that must tell the report's own line ends from the bytes of
// the image: every CR and LF inside one of the line's value cells (a name holding a line
// end) is made DEL, a control character that such a view shows as it shows any other.
// `room` takes `length` bytes. Returns `text` itself when no value holds a line end,
// else `room` with the changed copy.
inline const uint8_t *value_line_ends_masked(const uint8_t *text, unsigned length, const line_records *records,
                                             uint8_t *room) {
    if (records == nullptr) return text;
    const uint8_t *shown = text;
    for (unsigned i = 0; i < records->cell_count && i < max_cells; ++i) {
        const value_cell &cell = records->cells[i];
        for (unsigned at = cell.start, end = image_bytes_end(cell, length); at < end; ++at) {
            if (text[at] != '\r' && text[at] != '\n') continue;
            if (shown == text) {
                for (unsigned k = 0; k < length; ++k) room[k] = text[k];
                shown = room;
            }
            room[at] = 0x7F;
        }
    }
    return shown;
}

}  // namespace kds
