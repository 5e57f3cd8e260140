// Fuzz target: any bytes as an image file given to check. Whatever the file holds, the
// check of an image that loads neither crashes nor says the image does not load; it
// says "found" exactly when it lists findings, each at a line of the file (or about the
// whole image), and no finding, nor the message of an image that does not load, holds a
// control character that could act on a terminal.
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "image_check.h"
#include "message_text.h"
#include "view_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    // The name holds control characters too, as a file name may.
    const char name[] = "im\x1b]0;age\x07\x9b";
    const kds_cli::text_check c = kds_cli::check_image_text(text, name);
    if (c.status == kds_cli::check_not_loaded) {
        kds_fuzz::check_view_text(kds_cli::shown_text("kdsprint: " + c.load_error), true,
                                  {kds_fuzz::line_ends::none, false}, "check: the message of an image that does not load");
        return 0;
    }
    if (c.status != (c.findings.empty() ? kds_cli::check_clean : kds_cli::check_found))
        kds_fuzz::fail("check: status %d with %zu findings", c.status, c.findings.size());
    for (const kds_cli::check_finding &f : c.findings)
        kds_fuzz::check_view_text(kds_cli::shown_text(kds_cli::finding_text(name, f)), true, {kds_fuzz::line_ends::none, false},
                                  "check: a finding");
    return 0;
}
