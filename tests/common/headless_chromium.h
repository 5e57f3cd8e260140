// Headless Chromium for the tests of the tool's pages: where it is, how it is run, and a
// count of the parts of what it gives.
#pragma once

#include <unistd.h>

#include <string>

#include "command_run.h"

namespace kds_test {

inline const char *const chromium_flags =
    " --headless --no-sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking"
    " --disable-component-update --disable-sync";

// The Chromium of the machine, or empty.
inline std::string find_chromium() {
    for (const char *candidate : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
        if (access(candidate, X_OK) == 0) return candidate;
    return "";
}

// Run Chromium with a fresh profile in `profile` on a page with the given action
// (--dump-dom, --screenshot=...), standard output to `out`.
inline command_result run_chromium(const std::string &browser, const std::string &profile, const std::string &action,
                                   const std::string &page, const std::string &out) {
    return run_command("timeout 120 " + browser + chromium_flags + " --user-data-dir=" + profile + " " + action +
                       " file://" + page + " > " + out);
}

// How often `part` stands in `text`, not overlapping.
inline std::size_t occurrences(const std::string &text, const std::string &part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

}  // namespace kds_test
