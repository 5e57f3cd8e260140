// The report file and the 32768-byte output buffer in front of it. Finished lines are
// appended to the buffer; the buffer goes to the file in one write whenever the next
// append would fill it, so a line is never split between two writes.
#pragma once

#include <cstdint>

#include "run/run_state.h"

namespace kds {

// Create or truncate the report file for binary writing and obtain out_buf.
// Returns false (and holds nothing) when either fails.
bool open_report_file(run_state &rs, const char *name);

// Append the first line_len bytes of line_buf to out_buf.
void emit_line(run_state &rs);

// Write what out_buf holds to the file.
void flush_out_buf(run_state &rs);

// Flush, close the file and release out_buf. Returns false when a write or the
// close failed at any time since the file was opened.
bool close_report_file(run_state &rs);

// Writers of the delta report that bypass the line buffer: bytes appended to out_buf
// behind everything written before them.
void put_raw_char(run_state &rs, uint8_t c);
void put_raw_bytes(run_state &rs, const uint8_t *p, unsigned n);

// Append "-- " and the n bytes from p: a lost line of the delta report.
void write_lost_line(run_state &rs, const uint8_t *p, unsigned n);

}  // namespace kds
