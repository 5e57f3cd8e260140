// The report file and the 32768-byte output buffer in front of it. Finished lines are
// appended to the buffer; the buffer goes to the file in one write whenever the next
// append would fill it, so a line is never split between two writes.
#pragma once

#include <cstdint>
#include <cstdio>

#include "output/report_sink.h"
#include "run/run_state.h"

namespace kds {

// Create or truncate the report file for binary writing and obtain out_buf.
// Returns false (and holds nothing) when either fails, with errno saying why: EINVAL
// for a null name, ENOMEM when out_buf cannot be had, else the reason of the open.
bool open_report_file(run_state &rs, const char *name);

// Write the report into `out`, a stream the caller opened and closes, through out_buf.
// Returns false (and holds nothing) when out_buf cannot be had.
bool open_report_stream(run_state &rs, std::FILE *out);

// Append the first line_len bytes of line_buf to out_buf.
void emit_line(run_state &rs);

// Write what out_buf holds to the file.
void flush_out_buf(run_state &rs);

// Flush, close the file (a stream of the caller's is flushed and left open) and release
// out_buf. Returns false when a write or the close failed at any time since the file was
// opened; errno then holds the reason of the first failure.
bool close_report_file(run_state &rs);

// The report file's writer as a sink of report lines: each line appended to out_buf.
report_sink report_file_writer(run_state &rs);

// Writers of the delta report that bypass the line buffer: bytes appended to out_buf
// behind everything written before them.
void put_raw_char(run_state &rs, uint8_t c);
void put_raw_bytes(run_state &rs, const uint8_t *p, unsigned n);

// Append "-- " and the n bytes from p: a lost line of the delta report.
void write_lost_line(run_state &rs, const uint8_t *p, unsigned n);

}  // namespace kds
