// What textconv writes for an image file that does not load, so that git still shows
// every commit: the reason the image does not load, then the file's own text.
#pragma once

#include <string_view>

#include "accs_image.h"
#include "text_output.h"

namespace kds_cli {

// The reason line, "image does not load: line L, column C: what" after the first error
// of the file ("; and N more errors" when there are more), then the first lines of the
// file's text in UTF-8 with control bytes as U+FFFD and each line ended by LF alone.
// The reason names no file: git hands textconv a temporary one, whose name tells the
// reader nothing. Returns 1.
int write_unloadable_image(text_output &out, const accs_load_errors &errors, std::string_view text);

}  // namespace kds_cli
