// The steps of the delta report: the per-side snapshots, the title texts, the heading
// lines kept as context, the cutting of a changed line, the report-file sink and the
// comparison loop. Internal to the library; print_delta_report strings them together.
#pragma once

#include <cstddef>
#include <cstdint>

#include "delta/delta_sink.h"
#include "run/run_state.h"

namespace kds {

// ---- Snapshots --------------------------------------------------------------------

// One side's rendering state between its steps: the whole composed text with its
// length, the whole cursor, the station scan position and whether that scan has ended.
// With it, the records of the composed line and the columns of its group, which views
// of the comparison read. Around a cursor step only the side's place (cursor and scan) is
// swapped in and out; its line, records and columns are kept after each rendering, its
// line swapped in only for an element whose rendering keeps what the line holds, its
// columns only for a heading line.
struct delta_snapshot {
    uint8_t line[line_capacity];
    uint16_t length;
    plan_cursor cursor;
    uint16_t scan;
    bool scan_ended;
    line_records records;
    heading_columns columns;
    bool records_kept;  // records and columns are kept after each rendering (for a sink that reads them)
};

// Copy the current rendering state into s.
void save_snapshot(const run_state &rs, delta_snapshot &s);

// The composed text of a side as a line of the comparison, with its element, repeat and
// records (none when the snapshot keeps none).
delta_line line_of(const delta_snapshot &s);

// True when both snapshots hold the same composed text.
bool same_lines(const delta_snapshot &a, const delta_snapshot &b);

// Where the memory of the two snapshots comes from (std::malloc; released with
// std::free). Tests point it at an allocator that fails.
extern void *(*obtain_snapshot_memory)(std::size_t size);

// The heading group a side is in: the plan entry of its first heading and that
// heading's line.
struct side_group {
    uint16_t entry = no_group;
    uint16_t length = 0;
    uint8_t heading[line_capacity] = {};
};

// One side of the comparison: its snapshot, its image, whether it has further lines,
// and the heading group of its last rendered line.
struct delta_side {
    delta_snapshot *snap;
    void *db;
    bool more;
    side_group group = {};
};

// ---- Title ------------------------------------------------------------------------

// Size of a date or time text of the title, terminator included.
inline constexpr unsigned date_time_size = 20;

// Date ("5.03.2026") and time ("9:07") of the last change of file `name` in local
// time; both texts empty when the file's status cannot be read or name is null.
void file_date_time(const char *name, char *date, char *time);

// The same texts for the current local time.
void current_date_time(char *date, char *time);

// Number of strings the title format may name.
inline constexpr unsigned title_arg_count = 6;

// Compose the title from `format`: each %s takes the next of the six strings (a null
// string, and every %s after the sixth, stand for an empty text), %% gives %, and every
// other byte is copied as it stands. Writes at most `capacity` bytes to dest, without
// terminator, and returns the length of the whole title.
std::size_t compose_title(const char *format, const char *const args[title_arg_count], char *dest,
                          std::size_t capacity);

// ---- Context lines ----------------------------------------------------------------

inline constexpr unsigned max_context_lines = 10;
inline constexpr uint16_t no_anchor = 0xFFFF;  // matches no element

// Heading lines of the new side waiting for the first difference of their group, and
// the element just above the last of them.
struct context_list {
    uint8_t lines[max_context_lines][line_capacity];
    uint16_t lengths[max_context_lines];
    uint8_t count;
    uint16_t anchor;
};

// An empty list without anchor.
void clear_context(context_list &c);

// Keep the new side's line of `element`, repeat `repeat`, when the element is a heading:
// the first repeat of a heading below a non-heading element starts a new group; at most
// 10 lines are kept, and only a kept line moves the anchor.
void note_context_line(context_list &c, uint16_t element, uint16_t repeat, const uint8_t *line,
                       uint16_t length);

// Report the kept headings to the sink as one block, then forget them.
void report_context_block(const delta_sink &sink, context_list &c);

// ---- Changed line -----------------------------------------------------------------

// Most columns a changed line is cut into: one per byte of a line, and the new line's rest.
inline constexpr unsigned max_segments = line_capacity + 1;

// Cut a line that differs between the sides into its columns (at most max_segments):
// fills `change` with both lines, their lengths without trailing white space, the
// columns, which point into `segments`, and what the change counts as.
void cut_changed_line(const uint8_t *old_line, unsigned old_length, const uint8_t *new_line,
                      unsigned new_length, delta_segment segments[max_segments], delta_change &change);

// The change between the differing lines of two snapshots: the lines with their records,
// cut into columns (which point into `segments`), and the value cells that differ.
void describe_change(const delta_snapshot &old_snap, const delta_snapshot &new_snap,
                     delta_segment segments[max_segments], delta_change &change);

// Mark the value cells of each side of `change` that differ from the other side's.
void mark_differing_cells(delta_change &change);

// ---- Report file ------------------------------------------------------------------

// The sink that writes each event into the report file of rs, byte for byte the delta
// report. A heading block is an empty line and the kept headings, in front of a lost
// line as in front of any other difference. A changed line is the
// first column and every changed column from the new line, unchanged columns blanked,
// ended by a single LF; a new line that became blank is written as LF, "-- " and the
// old line; a change that line would hide is written as each line of the old text
// after "-- ", then each line of the new text, each without the white space at its end
// and ended by LF. Every event goes through out_buf, so the file takes the report in
// blocks.
delta_sink report_file_sink(run_state &rs);

// ---- Comparison loop --------------------------------------------------------------

// Render both sides in lock-step from their snapshots, aligned on their places in the
// plan (the plan entry, then the repeat or the scan position within it), and report the
// lines in which they differ to the sink. Both sides are prepared, begun and saved.
void compare_renderings(run_state &rs, delta_side &old_side, delta_side &new_side, const delta_sink &sink);

}  // namespace kds
