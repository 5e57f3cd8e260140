// What textconv writes for an image file that does not load, so that git still shows
// every commit: the reason the image does not load, then the file's own text.
#pragma once

#include <string_view>

#include "text_output.h"

namespace kds_cli {

// What the image parser's messages call the file: git hands textconv a temporary file,
// whose name tells the reader nothing.
inline constexpr char textconv_name[] = "image";

// The reason line ("image does not load: line L, column C: what", from the parser's
// message about textconv_name), then the first lines of the file's text in UTF-8 with
// control bytes as U+FFFD and each line ended by LF alone. Returns 1.
int write_unloadable_image(text_output &out, std::string_view message, std::string_view text);

}  // namespace kds_cli
