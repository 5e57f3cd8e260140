#include "output/report_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace kds {

bool open_report_file(run_state &rs, const char *name) {
    rs.out = output_state{};
    if (name == nullptr) {
        errno = EINVAL;
        return false;
    }
    std::FILE *f = std::fopen(name, "wb");
    if (f == nullptr) return false;  // errno says why
    // out_buf is the file's only buffer: every flush reaches the file as one write.
    std::setvbuf(f, nullptr, _IONBF, 0);
    auto *buf = static_cast<uint8_t *>(std::malloc(out_buf_size));
    if (buf == nullptr) {
        std::fclose(f);  // created or truncated; it stays empty
        errno = ENOMEM;
        return false;
    }
    rs.out.file = f;
    rs.out.out_buf = buf;
    return true;
}

bool open_report_stream(run_state &rs, std::FILE *out) {
    rs.out = output_state{};
    if (out == nullptr) return false;
    auto *buf = static_cast<uint8_t *>(std::malloc(out_buf_size));
    if (buf == nullptr) return false;
    rs.out.file = out;
    rs.out.out_buf = buf;
    rs.out.borrowed = true;
    return true;
}

// Keeps the reason of the first failure of the report file, for the caller's errno.
static void note_write_failure(run_state &rs) {
    if (!rs.out.write_failed) rs.out.write_errno = errno;
    rs.out.write_failed = true;
}

// Write n bytes straight to the file.
static void write_direct(run_state &rs, const void *p, unsigned n) {
    if (n == 0 || rs.out.file == nullptr) return;
    if (std::fwrite(p, 1, n, rs.out.file) != n) note_write_failure(rs);
}

void flush_out_buf(run_state &rs) {
    if (rs.out.fill == 0) return;
    write_direct(rs, rs.out.out_buf, rs.out.fill);
    rs.out.fill = 0;
}

// Append n bytes, flushing first when the fill would reach the buffer size.
static void append_out(run_state &rs, const uint8_t *p, unsigned n) {
    if (rs.out.out_buf == nullptr || n == 0) return;
    if (rs.out.fill + n >= out_buf_size) flush_out_buf(rs);
    if (n >= out_buf_size) {  // only a caller's oversized block: never buffered
        write_direct(rs, p, n);
        return;
    }
    std::memcpy(rs.out.out_buf + rs.out.fill, p, n);
    rs.out.fill = static_cast<uint16_t>(rs.out.fill + n);
}

void emit_line(run_state &rs) { append_out(rs, rs.line_buf, rs.line_len); }

namespace {

bool append_report_line(void *context, const report_line &line) {
    append_out(*static_cast<run_state *>(context), line.text, line.length);
    return true;  // a failed write is noted and reported when the file is closed
}

}  // namespace

report_sink report_file_writer(run_state &rs) { return {.context = &rs, .line = append_report_line}; }

void put_raw_char(run_state &rs, uint8_t c) { append_out(rs, &c, 1); }

void put_raw_bytes(run_state &rs, const uint8_t *p, unsigned n) { append_out(rs, p, n); }

void write_lost_line(run_state &rs, const uint8_t *p, unsigned n) {
    append_out(rs, reinterpret_cast<const uint8_t *>("-- "), 3);
    append_out(rs, p, n);
}

bool close_report_file(run_state &rs) {
    bool ok = true;
    if (rs.out.file != nullptr) {
        flush_out_buf(rs);
        if ((rs.out.borrowed ? std::fflush(rs.out.file) : std::fclose(rs.out.file)) != 0) note_write_failure(rs);
        ok = !rs.out.write_failed;
    }
    const int reason = rs.out.write_errno;
    std::free(rs.out.out_buf);
    rs.out = output_state{};
    if (!ok) errno = reason;
    return ok;
}

}  // namespace kds
