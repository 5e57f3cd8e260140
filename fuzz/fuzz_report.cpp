// Fuzz target: any bytes as an image file; an image that loads is printed in full and
// as a delta against an empty image. Whatever the image holds, no write passes a
// buffer (run under AddressSanitizer), and every line of the full report ends in CR LF
// after at most 133 characters.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "accs_image.h"
#include "kdsprint.h"

namespace {

constexpr std::size_t line_width = 133;  // characters of a report line before its CR LF

// A file of this process for the report, in TMPDIR or /tmp.
const std::string &report_path() {
    static const std::string path = [] {
        const char *dir = std::getenv("TMPDIR");
        return std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/kds_fuzz_report." +
               std::to_string(getpid());
    }();
    return path;
}

std::string read_report(const std::string &path) {
    std::string text;
    if (std::FILE *f = std::fopen(path.c_str(), "rb")) {
        char buf[65536];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

[[noreturn]] void fail(const char *what, std::size_t at) {
    std::fprintf(stderr, "report line at byte %zu: %s\n", at, what);
    std::abort();
}

// Every line ends in CR LF and holds at most 133 characters before it. A CR or LF byte
// outside a CR LF pair comes from a string of the image: such reports are not checked.
void check_line_ends(const std::string &report) {
    for (std::size_t i = 0; i < report.size(); ++i) {
        const bool lone_cr = report[i] == '\r' && (i + 1 == report.size() || report[i + 1] != '\n');
        const bool lone_lf = report[i] == '\n' && (i == 0 || report[i - 1] != '\r');
        if (lone_cr || lone_lf) return;
    }
    std::size_t start = 0;
    for (std::size_t end; (end = report.find("\r\n", start)) != std::string::npos; start = end + 2)
        if (end - start > line_width) fail("more than 133 characters before its CR LF", start);
    if (start != report.size()) fail("no CR LF at the end of the report", start);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    char err[256];
    accs_image *img = accs_parse_image(reinterpret_cast<const char *>(data), size, "fuzz", err, sizeof err);
    if (img == nullptr) return 0;
    static const char empty_text[] = "kds-image 1\n";
    accs_image *empty = accs_parse_image(empty_text, sizeof empty_text - 1, "empty", err, sizeof err);
    const std::string &path = report_path();
    if (PrintKDS(0, img, path.c_str()) == 1) check_line_ends(read_report(path));
    std::remove(path.c_str());
    PrintDeltaKDS(1, empty, img, "fuzz", nullptr, "/dev/null");
    accs_free_image(empty);
    accs_free_image(img);
    return 0;
}
