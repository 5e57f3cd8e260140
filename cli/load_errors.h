// The errors of an image file that does not load, as the tool tells them.
#pragma once

#include <cstddef>
#include <string>

#include "accs_image.h"

namespace kds_cli {

// Every error the loader found, the listed ones and those it only counted.
inline std::size_t error_count(const accs_load_errors &errors) { return errors.listed + errors.more; }

// "and N more errors" ("and 1 more error"): said after the errors that are named.
inline std::string more_errors_text(std::size_t more) {
    return "and " + std::to_string(more) + (more == 1 ? " more error" : " more errors");
}

}  // namespace kds_cli
