// The text of a message or a finding as it reaches a terminal: words from an image and
// file names are quoted as they are, but a control character or a bidi control in them
// shows as a visible escape, so that no name can act on the terminal or turn the line.
#pragma once

#include <string>
#include <string_view>

namespace kds_cli {

// `text` with every C0 control (tab and line ends among them), DEL and every byte that is
// not well-formed UTF-8 written as \xHH, and the C1 controls and the bidi controls
// (U+202A to U+202E, U+2066 to U+2069) written as \uHHHH; other characters as they are.
std::string shown_text(std::string_view text);

// A file name for the title of the delta report, which keeps the report's bytes: every
// control character (C0, DEL, C1, read as UTF-8 where the name is UTF-8) as '?'.
std::string name_in_title(std::string_view name);

}  // namespace kds_cli
