// What textconv writes for an image file that does not load, so that git still shows
// every commit: the reason the image does not load, then the file's own text.
#pragma once

#include <string_view>

#include "text_output.h"

namespace kds_cli {

// The reason line (UTF-8 where it is valid; "image does not load: ..."), then the first
// lines of the file's text in UTF-8 with control bytes as U+FFFD and each line ended by
// LF alone; a failed write shows when the output is finished.
void write_unloadable_image(text_output &out, std::string_view reason, std::string_view text);

}  // namespace kds_cli
