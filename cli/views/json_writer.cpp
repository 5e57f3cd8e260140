/*
 * Turns UTF-8 text and raw report bytes into the insides of JSON strings in a json_buffer. Each
 * function makes room for the worst case once, then copies every run of bytes that needs no escape
 * with one put and escapes only the byte that ends the run. Because the room is made up front, the
 * escapes and the converted report bytes are written without the buffer growing mid-string.
 */
#include "json_writer.h"

#include <array>

#include "view_text.h"

namespace kds_cli {

void append_json_string(json_buffer &out, std::string_view utf8) {
    out.room(2 + 6 * utf8.size());
    out.put('"');
    const char *p = utf8.data();
    const std::size_t n = utf8.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Runs that need no escape go in at once.
        std::size_t run = i;
        while (run < n && static_cast<unsigned char>(p[run]) >= 0x20 && p[run] != '"' && p[run] != '\\') ++run;
        out.put(std::string_view(p + i, run - i));
        // Otherwise i moves to the byte that stopped the run, and the loop's ++i steps past it
        // once it is escaped.
        if (run == n) break;
        i = run;
        const auto c = static_cast<unsigned char>(p[i]);
        switch (c) {
        case '"': out.put("\\\""); break;
        case '\\': out.put("\\\\"); break;
        case '\n': out.put("\\n"); break;
        case '\t': out.put("\\t"); break;
        default: {
            constexpr std::string_view hex = "0123456789abcdef";
            out.put("\\u00");
            out.put(hex[c >> 4]);
            out.put(hex[c & 0xF]);
        }
        }
    }
    out.put('"');
}

namespace {

// The report bytes that a JSON string takes as they stand: printable ASCII but '"' and '\\'.
constexpr std::array<bool, 256> make_plain_bytes() {
    std::array<bool, 256> plain{};
    // Bytes below 0x20 and from 0x7F up stay false, so every non-ASCII report byte goes through
    // the conversion below rather than being copied.
    for (unsigned c = 0x20; c < 0x7F; ++c) plain[c] = c != '"' && c != '\\';
    return plain;
}
constexpr auto plain_bytes = make_plain_bytes();

}  // namespace

void append_json_report_chars(json_buffer &out, const uint8_t *p, std::size_t n) {
    // Three bytes per report byte are made room for once; the two-byte escapes fit in that room,
    // and utf8_of_report_byte writes directly at out.end().
    out.room(3 * n);
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t run = i;
        while (run < n && plain_bytes[p[run]]) ++run;
        out.put(std::string_view(reinterpret_cast<const char *>(p + i), run - i));
        if (run == n) break;
        i = run;
        switch (p[i]) {
        case '"': out.put("\\\""); break;
        case '\\': out.put("\\\\"); break;
        case '\t': out.put("\\t"); break;
        // Controls and bytes from 0x7F up: the converter writes at the buffer's end, and advance
        // moves past the count it returns.
        default: out.advance(utf8_of_report_byte(p[i], out.end())); break;
        }
    }
}

}  // namespace kds_cli
