// Fuzz target: any bytes as an image file; an image that loads is printed as the full
// and as the short report. Whatever the image holds, no write passes a buffer (run
// under AddressSanitizer, and the canary after the line buffer), and every line of
// either report holds at most 133 characters before its line end, the report ending
// with CR LF.
#include <cstdint>
#include <cstdio>
#include <string>

#include "accs_image.h"
#include "fuzz_support.h"
#include "kdsprint.h"

namespace {

constexpr std::size_t line_width = 133;  // characters of a report line before its CR LF

// A line of the report ends at each LF: the report's own CR LF, or a line feed that a
// string of the image holds, which starts a new line on the page as well (and the line
// buffer counts the characters of a line from it). A CR in front of the LF is the line
// end's; every other byte is a character of the line.
void check_lines(const std::string &report, const char *which) {
    std::size_t start = 0;
    for (std::size_t end; (end = report.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::size_t characters = end - start - (end > start && report[end - 1] == '\r' ? 1 : 0);
        if (characters > line_width)
            kds_fuzz::fail("%s report, line at byte %zu: %zu characters before its line end", which, start, characters);
    }
    if (report.size() < 2 || report.compare(report.size() - 2, 2, "\r\n") != 0)
        kds_fuzz::fail("%s report: it does not end with CR LF", which);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    char err[256];
    accs_image *img = accs_parse_image(reinterpret_cast<const char *>(data), size, "fuzz", err, sizeof err);
    if (img == nullptr) return 0;
    static const std::string path = kds_fuzz::scratch_path("report");
    const struct {
        int mode;
        const char *which;
    } reports[] = {{0, "full"}, {1, "short"}};
    for (const auto &r : reports) {
        if (PrintKDS(r.mode, img, path.c_str()) != 1) kds_fuzz::fail("%s report: not written", r.which);
        check_lines(kds_fuzz::read_file(path), r.which);
    }
    std::remove(path.c_str());
    accs_free_image(img);
    return 0;
}
