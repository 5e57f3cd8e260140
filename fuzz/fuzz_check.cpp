// Fuzz target: any bytes as an image file given to check. Whatever the file holds, the
// check of an image that loads neither crashes nor says the image does not load; it
// says "found" exactly when it lists findings, each at a line of the file (or about the
// whole image). An image that does not load has its errors in the order of the file, at
// most the loader's listed ones and the line that counts the rest. No finding and no error,
// as the tool writes it, holds a control character that could act on a terminal, though
// the file's name holds some too, as a file name may.
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "image_check.h"
#include "message_text.h"
#include "view_checks.h"

namespace {

const char hostile_name[] = "im\x1b]0;age\x07\x9b";

void check_written(const kds_cli::check_finding &f, kds_cli::severity s, const char *what) {
    kds_fuzz::check_view_text(kds_cli::shown_text(kds_cli::finding_text(hostile_name, f, s)), true,
                              {kds_fuzz::line_ends::none, false}, what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const kds_cli::text_check c = kds_cli::check_image_text(text);
    if (c.status == kds_cli::check_not_loaded) {
        if (c.errors.empty() || c.errors.size() > ACCS_LISTED_ERRORS + 1 || !c.findings.empty())
            kds_fuzz::fail("check: %zu errors and %zu findings of an image that does not load", c.errors.size(),
                           c.findings.size());
        unsigned last_line = 0;
        for (const kds_cli::check_finding &e : c.errors) {
            if (e.line != 0 && e.line <= last_line) kds_fuzz::fail("check: an error at line %u after line %u", e.line, last_line);
            if (e.line != 0) last_line = e.line;
            check_written(e, kds_cli::severity::error, "check: an error of an image that does not load");
        }
        return 0;
    }
    if (!c.errors.empty()) kds_fuzz::fail("check: errors of an image that loads");
    if (c.status != (c.findings.empty() ? kds_cli::check_clean : kds_cli::check_found))
        kds_fuzz::fail("check: status %d with %zu findings", c.status, c.findings.size());
    for (const kds_cli::check_finding &f : c.findings) check_written(f, kds_cli::severity::warning, "check: a finding");
    return 0;
}
