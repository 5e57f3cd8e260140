// Fuzz target: any bytes as an image file given to check. Whatever the file holds, the
// check of an image that loads neither crashes nor says the image does not load; it
// says "found" exactly when it lists findings, each at a line of the file (or about the
// whole image), and no finding holds a control character that could act on a terminal.
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "image_check.h"
#include "view_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const kds_cli::text_check c = kds_cli::check_image_text(text, "image");
    if (c.status == kds_cli::check_not_loaded) return 0;
    if (c.status != (c.findings.empty() ? kds_cli::check_clean : kds_cli::check_found))
        kds_fuzz::fail("check: status %d with %zu findings", c.status, c.findings.size());
    for (const kds_cli::check_finding &f : c.findings)
        kds_fuzz::check_view_text(kds_cli::finding_text("image", f), true, {kds_fuzz::line_ends::none, false},
                                  "check: a finding");
    return 0;
}
