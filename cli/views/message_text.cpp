// Control characters of messages and findings as visible escapes.
#include "message_text.h"

#include <cstdio>

#include "utf8_text.h"

namespace kds_cli {

namespace {

bool is_bidi_control(uint32_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

}  // namespace

std::string shown_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const kds::accs::utf8_char c = kds::accs::decode_utf8(text);
        char escape[16];
        // A byte that starts no well-formed character is escaped alone, and decoding resumes at
        // the next byte: a lone 0xC3 before 'A' gives "\xC3A".
        if (c.length == 0 || c.code < 0x20 || c.code == 0x7F) {
            // For a C0 control or DEL the first byte is the whole character, so the byte value is
            // the code.
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(text[0]));
            out += escape;
            text.remove_prefix(1);
            continue;
        }
        if ((c.code >= 0x80 && c.code <= 0x9F) || is_bidi_control(c.code)) {
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c.code));
            out += escape;
        } else {
            out.append(text.substr(0, c.length));
        }
        text.remove_prefix(c.length);
    }
    return out;
}

std::string name_in_title(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    while (!name.empty()) {
        const kds::accs::utf8_char c = kds::accs::decode_utf8(name);
        // A malformed byte is read as one character whose code is its byte value, so 0x80 to 0x9F
        // turn into '?' and 0xA0 to 0xFF are kept as they stand.
        const std::size_t used = c.length == 0 ? 1 : c.length;
        const uint32_t code = c.length == 0 ? static_cast<unsigned char>(name[0]) : c.code;
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F))
            out += '?';
        else
            out.append(name.substr(0, used));
        name.remove_prefix(used);
    }
    return out;
}

}  // namespace kds_cli
