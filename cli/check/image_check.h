// The check of an image: what an image file sets that the report cannot show or shows
// otherwise than meant. The check command prints what it finds; tests and the fuzz
// targets call it on an image's text or handle.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "accs_image.h"

namespace kds_cli {

// Exit statuses of the check: every image clean, something found, an image that does
// not load.
inline constexpr int check_clean = 0;
inline constexpr int check_found = 1;
inline constexpr int check_not_loaded = 2;

// One thing the check found, at a place of the image file (line and column from 1), or
// about the image as a whole (line 0).
struct check_finding {
    unsigned line;
    unsigned column;
    std::string what;
};

// "NAME:LINE:COLUMN: what", or "NAME: what" for a finding about the whole image.
std::string finding_text(const char *name, const check_finding &f);

// The findings of a loaded image, in the order of their lines; a finding about the
// whole image comes first. The image is selected for the check's reads (as a report
// selects it) and no image is selected afterwards.
std::vector<check_finding> check_image(const accs_image *image);

// Load the text of an image file; `name` stands for the file in messages. On failure
// returns null and sets `error` to the parser's whole message, however long the name.
accs_image *parse_image_text(std::string_view text, const char *name, std::string &error);

// The check of the text of an image file; `name` stands for the file in messages.
struct text_check {
    int status;                         // check_clean, check_found or check_not_loaded
    std::string load_error;             // check_not_loaded: "NAME:LINE:COLUMN: what" or "NAME: what"
    std::vector<check_finding> findings;
};
text_check check_image_text(std::string_view text, const char *name);

}  // namespace kds_cli
