// Plain text through a file descriptor: conversion to UTF-8 and writing in blocks.
#include "text_output.h"

#include <unistd.h>

#include <cerrno>

namespace kds_cli {

namespace {

// Text is written once a block of it is held; the room held beside it takes the
// conversion of any report line that fills the block. 16 KB: every page of the block
// costs a run a page fault, and a larger block saves fewer write calls than that costs.
constexpr std::size_t block_size = 16384;
constexpr std::size_t held_room = 2 * block_size;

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
    if (out.held.empty() || out.failed) return;
    if (!write_all(out.fd, out.held.data(), out.held.size())) {
        out.failed = true;
        out.reason = errno;
    }
    out.held.clear();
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

bool put_report_line(void *context, const kds::report_line &line) {
    auto &out = *static_cast<text_output *>(context);
    put_text(out, line.text, line.length);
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

bool utf8_wanted(text_choice choice, bool to_named_file, bool output_is_terminal, charset (*locale)()) {
    if (choice != text_choice::automatic) return choice == text_choice::utf8;
    return !to_named_file && output_is_terminal && locale() == charset::utf8;
}

void start_text_output(text_output &out, int fd, text_form form) {
    out.fd = fd;
    out.form = form;
    out.held.clear();
    out.held.reserve(held_room);
    out.reason = 0;
    out.failed = false;
}

void put_text(text_output &out, const uint8_t *p, std::size_t n) {
    if (out.failed) return;
    switch (out.form) {
    case text_form::report_bytes: out.held.append(reinterpret_cast<const char *>(p), n); break;
    case text_form::utf8_lines: append_utf8_lines(out.held, p, n); break;
    case text_form::utf8_charset: append_utf8_charset(out.held, p, n); break;
    }
    if (out.held.size() >= block_size) write_held(out);
}

bool finish_text_output(text_output &out) {
    write_held(out);
    return !out.failed;
}

kds::report_sink report_text_sink(text_output &out) { return {.context = &out, .line = put_report_line}; }

std::FILE *open_text_stream(text_output &out) {
    std::FILE *stream = fopencookie(&out, "w", cookie_io_functions_t{nullptr, write_to_output, nullptr, nullptr});
    // put_text holds the text itself: every write of the stream reaches it at once.
    if (stream != nullptr) std::setvbuf(stream, nullptr, _IONBF, 0);
    return stream;
}

}  // namespace kds_cli
