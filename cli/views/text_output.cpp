// Plain text through a file descriptor: conversion to UTF-8 and writing in blocks.
#include "text_output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace kds_cli {

namespace {

constexpr std::size_t block_size = text_block_size;

bool write_all(int fd, const char *p, std::size_t n) {
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

void write_held(text_output &out) {
    if (out.used == 0 || out.failed) return;
    if (!write_all(out.fd, out.block.data(), out.used)) {
        out.failed = true;
        out.reason = errno;
    }
    out.used = 0;
}

// Copy n bytes into the block, writing it each time it is full.
[[gnu::noinline]] void put_bytes_across_blocks(text_output &out, const char *p, std::size_t n) {
    while (n > block_size - out.used) {
        const std::size_t room = block_size - out.used;
        std::memcpy(out.block.data() + out.used, p, room);
        out.used = block_size;
        p += room;
        n -= room;
        write_held(out);
        if (out.failed) return;
    }
    std::memcpy(out.block.data() + out.used, p, n);
    out.used += n;
}

inline void put_bytes(text_output &out, const char *p, std::size_t n) {
    if (n > block_size - out.used) return put_bytes_across_blocks(out, p, n);
    std::memcpy(out.block.data() + out.used, p, n);
    out.used += n;
}

}  // namespace

void append_utf8_lines(std::string &held, const uint8_t *p, std::size_t n) {
    for_each_utf8_line(p, n, [&](const uint8_t *line, std::size_t length, bool ended) {
        append_text(held, line, length, text_source::report, charset::utf8, false);
        if (ended) held += '\n';
    });
}

namespace {

// The text in UTF-8 with its CR and LF bytes as they stand.
void append_utf8_charset(std::string &held, const uint8_t *p, std::size_t n) {
    for (std::size_t start = 0; start < n;) {
        std::size_t end = start;
        while (end < n && p[end] != '\r' && p[end] != '\n') ++end;
        append_text(held, p + start, end - start, text_source::report, charset::utf8, false);
        if (end < n) held += static_cast<char>(p[end]);
        start = end + 1;
    }
}

// The report's bytes with every control character but the line ends (CR LF, and LF) as
// '?', so that none reaches a terminal. A CR at the end of the bytes waits for the next
// bytes to tell whether an LF follows it.
void append_terminal_bytes(text_output &out, const uint8_t *p, std::size_t n) {
    std::string &to = out.converted;
    for (std::size_t i = 0; i < n; ++i) {
        const uint8_t c = p[i];
        if (out.cr_pending) {
            to += c == '\n' ? '\r' : '?';
            out.cr_pending = false;
        }
        if (c == '\r') {
            out.cr_pending = true;
            continue;
        }
        to += kds::is_value_control(c) && c != '\n' ? '?' : static_cast<char>(c);
    }
}

// A report line in the report's own bytes: copied into the block as it is. Once a line
// has shown a control character of the image, later lines need not be looked at.
bool put_own_bytes_line(void *context, const kds::report_line &line) {
    auto &out = *static_cast<text_output *>(context);
    if (out.failed) return false;
    if (!out.raw_controls) out.raw_controls = kds::values_hold_controls(line.text, line.length, line.records);
    put_bytes(out, reinterpret_cast<const char *>(line.text), line.length);
    return !out.failed;
}

// A report line converted: the line ends in its values made DEL first, so that the
// conversion tells them from the report's own.
bool put_converted_line(void *context, const kds::report_line &line) {
    auto &out = *static_cast<text_output *>(context);
    if (out.form == text_form::terminal_bytes && !out.raw_controls)
        out.raw_controls = kds::values_hold_controls(line.text, line.length, line.records);
    out.line.resize(line.length);
    const uint8_t *text = kds::value_line_ends_masked(line.text, line.length, line.records,
                                                      reinterpret_cast<uint8_t *>(out.line.data()));
    put_text(out, text, line.length);
    return !out.failed;
}

ssize_t write_to_output(void *cookie, const char *p, std::size_t n) {
    auto &out = *static_cast<text_output *>(cookie);
    put_text(out, reinterpret_cast<const uint8_t *>(p), n);
    if (!out.failed) return static_cast<ssize_t>(n);
    errno = out.reason;
    return -1;
}

}  // namespace

bool utf8_wanted(text_choice choice, bool to_named_file) {
    if (choice != text_choice::automatic) return choice == text_choice::utf8;
    return !to_named_file;
}

void start_text_output(text_output &out, int fd, text_form form, std::string room) {
    out.fd = fd;
    if (form == text_form::raw_text) form = isatty(fd) == 1 ? text_form::terminal_bytes : text_form::report_bytes;
    out.form = form;
    // The block's bytes are written before they are read: room of a block is taken with
    // whatever it holds.
    if (out.block.size() != block_size) {
        if (room.capacity() >= block_size) out.block = std::move(room);
        out.block.resize(block_size);
    }
    out.used = 0;
    out.reason = 0;
    out.failed = false;
    out.cr_pending = false;
    out.raw_controls = false;
}

void put_text(text_output &out, const uint8_t *p, std::size_t n) {
    if (out.failed) return;
    std::string &to = out.converted;
    switch (out.form) {
    case text_form::report_bytes:
    case text_form::raw_text: put_bytes(out, reinterpret_cast<const char *>(p), n); return;
    case text_form::utf8_lines: to.clear(); append_utf8_lines(to, p, n); break;
    case text_form::utf8_charset: to.clear(); append_utf8_charset(to, p, n); break;
    case text_form::terminal_bytes: to.clear(); append_terminal_bytes(out, p, n); break;
    }
    put_bytes(out, to.data(), to.size());
}

bool finish_text_output(text_output &out) {
    if (out.cr_pending && !out.failed) put_bytes(out, "?", 1);  // a CR that no LF followed
    out.cr_pending = false;
    write_held(out);
    return !out.failed;
}

kds::report_sink report_text_sink(text_output &out) {
    const bool own_bytes = out.form == text_form::report_bytes || out.form == text_form::raw_text;
    return {.context = &out, .line = own_bytes ? put_own_bytes_line : put_converted_line};
}

std::FILE *open_text_stream(text_output &out) {
    std::FILE *stream = fopencookie(&out, "w", cookie_io_functions_t{nullptr, write_to_output, nullptr, nullptr});
    // put_text holds the text itself: every write of the stream reaches it at once.
    if (stream != nullptr) std::setvbuf(stream, nullptr, _IONBF, 0);
    return stream;
}

}  // namespace kds_cli
