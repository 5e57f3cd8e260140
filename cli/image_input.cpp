// Loading images from files and from standard input.
#include "image_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "image_check.h"
#include "utf8_text.h"
#include "messages.h"

namespace kds_cli {

namespace {

// Read `fd` into `text`, at most one byte past the largest image; false with errno set
// on a read error. The bytes are read straight into the text, whose first room is the
// file's size as fstat saw it (`expected`, 0 for a pipe or a device) and a byte more, so
// that the read that finds the end needs no more room. The room doubles while more comes,
// up to that bound and no further, so that an endless input (a device, a pipe) costs
// bounded memory and time. No block stands between the file and the text: each page of
// one would cost a run a fault.
bool read_all(int fd, std::string &text, std::size_t expected) {
    constexpr std::size_t most = ACCS_MAX_IMAGE_BYTES + 1;
    std::size_t used = 0;
    text.resize(std::min(most, std::max<std::size_t>(expected + 1, 4096)));
    while (used < most) {
        if (used == text.size()) text.resize(std::min(most, 2 * text.size()));
        ssize_t n = read(fd, text.data() + used, text.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            text.resize(used);
            return n == 0;
        }
        used += static_cast<std::size_t>(n);
    }
    text.resize(used);
    return true;
}

}  // namespace

bool is_stdin_operand(const char *operand) { return std::strcmp(operand, stdin_operand) == 0; }

const char *operand_label(const char *operand) { return is_stdin_operand(operand) ? stdin_label : operand; }

bool is_image_file(const char *path) {
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    char head[64];
    ssize_t n = read(fd, head, sizeof head);
    close(fd);
    std::string_view line(head, n > 0 ? static_cast<std::size_t>(n) : 0);
    if (line.starts_with(kds::accs::utf8_byte_order_mark)) line.remove_prefix(kds::accs::utf8_byte_order_mark.size());
    line.remove_prefix(std::min(line.size(), line.find_first_not_of(" \t")));
    constexpr std::string_view header = "kds-image";
    return line.starts_with(header) &&
           (line.size() == header.size() || std::string_view(" \t\r\n").find(line[header.size()]) != std::string_view::npos);
}

bool read_image_file(const char *operand, std::string &text, file_identity &source) {
    bool from_stdin = is_stdin_operand(operand);
    int fd = from_stdin ? STDIN_FILENO : open(operand, O_RDONLY | O_CLOEXEC);
    struct stat status {};
    bool read_ok = fd >= 0 && fstat(fd, &status) == 0;
    if (read_ok) read_ok = read_all(fd, text, S_ISREG(status.st_mode) ? static_cast<std::size_t>(status.st_size) : 0);
    int reason = errno;
    if (fd >= 0 && !from_stdin) close(fd);
    if (!read_ok) {
        say("%s: %s", operand_label(operand), std::strerror(reason));
        return false;
    }
    if (text.size() > ACCS_MAX_IMAGE_BYTES) {
        say("%s: %s", operand_label(operand), ACCS_TOO_LARGE_MESSAGE);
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
    for (const check_finding &e : errors) say_at_its_place(finding_text(label, e, severity::error));
}

}  // namespace kds_cli
