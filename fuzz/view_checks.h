// What the text views of the tool promise whatever an image holds: they hold no control
// byte but those the view writes itself, and in UTF-8 only well-formed characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kds_fuzz {

// The line ends a view writes.
enum class line_ends : uint8_t {
    none,         // a text of one line
    lf,           // LF alone
    crlf,         // CR LF; a CR stands only in front of an LF
    as_they_come  // CR and LF each as the text has them (the delta report's own)
};

// What a view may write beside its text: its line ends and, for the terminal, the
// colour sequences.
struct view_controls {
    line_ends ends;
    bool sgr;  // the view's SGR sequences (ESC [ ... m)
};

// Stop with a message naming `what` when `text` holds a control character (C0 but tab,
// DEL, C1) that is not one the view writes itself, or, in UTF-8, a byte sequence that is
// not a well-formed character.
void check_view_text(std::string_view text, bool utf8, view_controls allowed, const char *what);

}  // namespace kds_fuzz
