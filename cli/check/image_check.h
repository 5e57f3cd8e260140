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
// about the image as a whole (line 0): an error that keeps the image from loading, or a
// finding in an image that loads.
struct check_finding {
    unsigned line;
    unsigned column;
    std::string what;
};

// The weight of a line of the check, as editors and build logs read it: an error keeps
// the image from loading, a warning is a finding.
enum class severity { error, warning };

// "NAME:LINE:COLUMN: SEVERITY: what", or "NAME: SEVERITY: what" about the whole image.
std::string finding_text(const char *name, const check_finding &f, severity s);

// The errors of an image that does not load, in the order of the file; when the loader
// found more than it lists, a last one about the whole image says how many more.
std::vector<check_finding> load_errors(const accs_load_errors &errors);

// "and N more errors" ("and 1 more error"): said after the errors that are named.
std::string more_errors_text(std::size_t more);

// textconv's reason that an image does not load, from its errors: "image does not load:
// line L, column C: what" for the first ("image does not load: what" for an error of the
// file as a whole), then "; and N more errors" when there are more. It names no file:
// git hands textconv a temporary one, whose name tells the reader nothing.
std::string load_failure_line(const accs_load_errors &errors);

// The findings of a loaded image, in the order of their lines; a finding about the
// whole image comes first. The image is selected for the check's reads (as a report
// selects it) and no image is selected afterwards.
std::vector<check_finding> check_image(const accs_image *image);

// The check of the text of an image file.
struct text_check {
    int status;                         // check_clean, check_found or check_not_loaded
    std::vector<check_finding> errors;  // check_not_loaded: load_errors
    std::vector<check_finding> findings;
};
text_check check_image_text(std::string_view text);

}  // namespace kds_cli
