/*
 * Walks a view's text once, decoding UTF-8 when `utf8` is set. Each byte that begins no UTF-8
 * character goes to fail, and so does each control character that is neither an allowed line end
 * nor part of an allowed SGR sequence.
 */
#include "view_checks.h"

#include "fuzz_support.h"
#include "utf8_text.h"

namespace kds_fuzz {

// ---- Text -------------------------------------------------------------------------

namespace {

// Without UTF-8 decoding, the bytes 0x80 to 0x9F count as C1 controls as well.
bool is_control(uint32_t c) { return (c < 0x20 && c != '\t') || (c >= 0x7F && c <= 0x9F); }

// Length of the SGR sequence at the start of `s` (ESC [ digits and semicolons m), 0
// when there is none.
std::size_t sgr_length(std::string_view s) {
    if (s.size() < 3 || s[0] != '\x1b' || s[1] != '[') return 0;
    std::size_t i = 2;
    while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) ++i;
    return i < s.size() && s[i] == 'm' ? i + 1 : 0;
}

}  // namespace

void check_view_text(std::string_view text, bool utf8, view_controls allowed, const char *what) {
    for (std::size_t i = 0; i < text.size();) {
        uint32_t c = static_cast<uint8_t>(text[i]);
        std::size_t used = 1;
        if (utf8 && c >= 0x80) {
            const kds::accs::utf8_char u = kds::accs::decode_utf8(text.substr(i));
            if (u.length == 0) fail("%s: byte %zu begins no UTF-8 character", what, i);
            c = u.code;
            used = u.length;
        }
        if (c == '\x1b' && allowed.sgr) used = sgr_length(text.substr(i));
        bool own_line_end = false;
        switch (allowed.ends) {
        case line_ends::none: break;
        case line_ends::lf: own_line_end = c == '\n'; break;
        case line_ends::crlf:
            // A CR passes only in front of an LF and an LF only after a CR, so a lone CR or a lone
            // LF fails.
            own_line_end = (c == '\r' && text.substr(i, 2) == "\r\n") || (c == '\n' && i > 0 && text[i - 1] == '\r');
            break;
        case line_ends::as_they_come: own_line_end = c == '\r' || c == '\n'; break;
        }
        if (used == 0 || (is_control(c) && c != '\x1b' && !own_line_end) || (c == '\x1b' && !allowed.sgr))
            fail("%s: control character U+%04X at byte %zu", what, static_cast<unsigned>(c), i);
        i += used;
    }
}

}  // namespace kds_fuzz
