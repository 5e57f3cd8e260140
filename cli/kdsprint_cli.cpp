// kdsprint: prints the configuration report of an image file, or the delta report of
// two image files, through the print library.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "accs_image.h"
#include "check_command.h"
#include "kdsprint.h"

namespace {

// Exit status 1 means a report could not be written or copied out; 2 covers bad usage and also an
// image that fails to load.
constexpr int exit_ok = 0;
constexpr int exit_failed = 1;
constexpr int exit_usage = 2;

const char usage_text[] =
    "usage: kdsprint report IMAGE [-o FILE] [--short]\n"
    "       kdsprint delta OLD NEW [-o FILE] [--short]\n"
    "       kdsprint check IMAGE...\n"
    "       kdsprint --help | --version\n"
    "\n"
    "  report   print the configuration report of the image file IMAGE\n"
    "  delta    print the lines in which the reports of OLD and NEW differ\n"
    "  check    list what the image files set that no report reads or can show\n"
    "  -o FILE  write the report to FILE (created or truncated); without it the\n"
    "           report goes to standard output\n"
    "  --short  print the short report instead of the full one\n"
    "\n"
    "Exit status: 0 written, 1 the report could not be written, 2 bad usage or a bad image.\n";

// The message and then the whole usage text go to standard error.
int usage_error(const char *what) {
    std::fprintf(stderr, "kdsprint: %s\n%s", what, usage_text);
    return exit_usage;
}

// Frees the loaded image when main returns, on every return path after loading.
struct loaded_image {
    accs_image *image = nullptr;
    ~loaded_image() { accs_free_image(image); }
};

bool load(const char *path, loaded_image &out) {
    char err[512] = "";
    out.image = accs_load_image(path, err, sizeof err);
    if (out.image == nullptr) std::fprintf(stderr, "kdsprint: %s\n", err);
    return out.image != nullptr;
}

// Copy a finished report file to standard output.
bool copy_to_stdout(const char *path) {
    std::FILE *in = std::fopen(path, "rb");
    if (in == nullptr) return false;
    char buf[65536];
    bool ok = true;
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) {
        if (std::fwrite(buf, 1, n, stdout) != n) {
            ok = false;
            break;
        }
    }
    std::fclose(in);
    return std::fflush(stdout) == 0 && ok;
}

}  // namespace

int main(int argc, char **argv) {
    // check is recognized only as the very first argument, before any option parsing, and gets all
    // the arguments after it.
    if (argc > 1 && std::strcmp(argv[1], "check") == 0) return run_check(argc - 2, argv + 2);
    std::vector<const char *> operands;
    const char *output = nullptr;
    bool short_report = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // --help and --version act at once wherever they appear and end the run with status 0.
        if (a == "--help" || a == "-h") {
            std::fputs(usage_text, stdout);
            return exit_ok;
        }
        if (a == "--version") {
            std::printf("kdsprint %s\n", KDS_VERSION);
            return exit_ok;
        }
        if (a == "--short") {
            short_report = true;
        } else if (a == "-o") {
            // -o as the last argument is a usage error; a later -o replaces an earlier one.
            if (++i == argc) return usage_error("-o needs a file name");
            output = argv[i];
        } else if (a.size() > 1 && a[0] == '-') {
            return usage_error(("unknown option " + a).c_str());
        } else {
            operands.push_back(argv[i]);
        }
    }
    if (operands.empty()) return usage_error("no command given");
    std::string command = operands[0];
    // report needs one image and delta two, so "delta a b" gives 2 images and 3 operands.
    std::size_t images = command == "report" ? 1 : command == "delta" ? 2 : 0;
    if (images == 0) return usage_error(("unknown command " + command).c_str());
    if (operands.size() != images + 1)
        return usage_error(images == 1 ? "report takes one image file" : "delta takes two image files");

    loaded_image first, second;
    if (!load(operands[1], first)) return exit_usage;
    if (images == 2 && !load(operands[2], second)) return exit_usage;

    // Without -o the report is written to a temporary file and copied to standard output.
    const char *temp_dir = std::getenv("TMPDIR");
    // With TMPDIR unset or empty the file goes in /tmp; mkstemp replaces the XXXXXX in place in
    // this string's buffer.
    std::string temp_name = std::string(temp_dir != nullptr && *temp_dir != 0 ? temp_dir : "/tmp") + "/kdsprint-XXXXXX";
    const char *report_name = output;
    if (report_name == nullptr) {
        int fd = mkstemp(temp_name.data());
        if (fd < 0) {
            std::fprintf(stderr, "kdsprint: cannot create a temporary file: %s\n", std::strerror(errno));
            return exit_failed;
        }
        // The descriptor is closed because the print functions are given the file by name; the
        // empty file stays on disk until the remove below.
        close(fd);
        report_name = temp_name.c_str();
    }
    // Mode 1 asks for the short report, 0 for the full one.
    int mode = short_report ? 1 : 0;
    int written = images == 1 ? PrintKDS(mode, first.image, report_name)
                              : PrintDeltaKDS(mode, first.image, second.image, operands[1], operands[2], report_name);
    int status = exit_ok;
    if (!written) {
        std::fprintf(stderr, "kdsprint: the report could not be written to %s\n", output ? output : "a temporary file");
        status = exit_failed;
    } else if (output == nullptr && !copy_to_stdout(report_name)) {
        std::fprintf(stderr, "kdsprint: writing standard output failed\n");
        status = exit_failed;
    }
    // The temporary file is removed whether writing and copying succeeded or failed.
    if (output == nullptr) std::remove(temp_name.c_str());
    return status;
}
