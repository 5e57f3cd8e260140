// Loading images from files and from standard input.
#include "image_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "messages.h"

namespace kds_cli {

namespace {

// Read everything from `fd` into `text`; false with errno set on a read error. The
// bytes are read straight into the text, whose first room is the file's size as fstat
// saw it (`expected`, 0 for a pipe) and a byte more, so that the read that finds the end
// needs no more room; the room doubles while more comes. No block of the size of an
// image stands between the file and the text, each page of which costs a run a fault.
bool read_all(int fd, std::string &text, std::size_t expected) {
    std::size_t used = 0;
    text.resize(std::max<std::size_t>(expected + 1, 4096));
    for (;;) {
        if (used == text.size()) text.resize(2 * text.size());
        ssize_t n = read(fd, text.data() + used, text.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            text.resize(used);
            return n == 0;
        }
        used += static_cast<std::size_t>(n);
    }
}

}  // namespace

bool is_stdin_operand(const char *operand) { return std::strcmp(operand, stdin_operand) == 0; }

const char *operand_label(const char *operand) { return is_stdin_operand(operand) ? stdin_label : operand; }

bool read_image_file(const char *operand, std::string &text, file_identity &source) {
    bool from_stdin = is_stdin_operand(operand);
    int fd = from_stdin ? STDIN_FILENO : open(operand, O_RDONLY | O_CLOEXEC);
    struct stat status {};
    bool read_ok = fd >= 0 && fstat(fd, &status) == 0 && read_all(fd, text, S_ISREG(status.st_mode) ? static_cast<std::size_t>(status.st_size) : 0);
    int reason = errno;
    if (fd >= 0 && !from_stdin) close(fd);
    if (!read_ok) {
        say("%s: %s", operand_label(operand), std::strerror(reason));
        return false;
    }
    source = identity_of(status);
    return true;
}

bool load_image(const char *operand, loaded_image &out) {
    std::string text;
    if (!read_image_file(operand, text, out.source)) return false;
    accs_load_errors errors;
    out.image = accs_parse_image_errors(text.data(), text.size(), &errors);
    if (out.image == nullptr) say_load_errors(operand_label(operand), load_errors(errors));
    return out.image != nullptr;
}

void say_load_errors(const char *label, const std::vector<check_finding> &errors) {
    for (const check_finding &e : errors) say_as_is(finding_text(label, e, severity::error));
}

}  // namespace kds_cli
