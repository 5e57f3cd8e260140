// Fuzz target: any bytes as an image file; an image that loads is printed as the full
// and as the short report, line by line to a sink and into the report file. Whatever
// the image holds, no write passes a buffer (run under AddressSanitizer, and the canary
// after the line buffer); every line the report gives ends with the report's own CR LF
// within the line buffer, and holds at most 133 characters before each of its line
// ends; the report file is those lines, one after the other.
#include <cstdint>
#include <cstdio>
#include <string>

#include "accs_image.h"
#include "api/report_entries.h"
#include "fuzz_support.h"
#include "kdsprint.h"
#include "run/run_state.h"

namespace {

using kds_fuzz::fail;

struct report_lines {
    const char *which;
    std::string text;  // the lines one after the other
    unsigned count;
};

// A line of the report: the text of one element and repeat. Its report lines end at
// each LF: the report's own CR LF, or a line feed that a string of the image holds,
// which starts a new line on the page as well (the line buffer counts the characters
// of a line from it); a CR in front of an LF belongs to the line end.
bool check_line(void *context, const kds::report_line &line) {
    report_lines &r = *static_cast<report_lines *>(context);
    const std::string text(reinterpret_cast<const char *>(line.text), line.length);
    if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0)
        fail("%s report, element %u repeat %u: the line does not end with CR LF", r.which, unsigned{line.element},
             unsigned{line.repeat});
    if (text.size() > kds::line_capacity)
        fail("%s report, element %u: longer than the line buffer", r.which, unsigned{line.element});
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::size_t characters = end - start - (end > start && text[end - 1] == '\r' ? 1 : 0);
        if (characters > kds::line_width)
            fail("%s report, element %u repeat %u: %zu characters before a line end", r.which, unsigned{line.element},
                 unsigned{line.repeat}, characters);
    }
    r.text += text;
    ++r.count;
    return true;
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
    for (const auto &m : reports) {
        report_lines r{m.which, {}, 0};
        if (!kds::print_report_to_sink(m.mode, img, {&r, check_line})) fail("%s report: not given whole", m.which);
        if (PrintKDS(m.mode, img, path.c_str()) != 1) fail("%s report: not written", m.which);
        if (kds_fuzz::read_file(path) != r.text) fail("%s report: the file is not its lines", m.which);
    }
    std::remove(path.c_str());
    accs_free_image(img);
    return 0;
}
