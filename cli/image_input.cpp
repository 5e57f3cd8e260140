// Loading images from files and from standard input.
#include "image_input.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "image_check.h"
#include "utf8_text.h"
#include "messages.h"
#include "text_output.h"

namespace kds_cli {

namespace {

// The size from which a regular file is mapped rather than read. A read touches a fresh
// page for each 4 KB of the file, and those pages serve as the output's block (4 pages)
// afterwards; a mapping, its fault and its removal cost about as much as four fresh pages,
// and the block then takes fresh pages of its own. Up to two blocks, reading costs less.
constexpr std::size_t mapped_from = 2 * text_block_size;

// Read `fd` into `text`, at most one byte past the largest image; false with errno set
// on a read error. The bytes are read straight into the text, whose first room is the
// file's size as fstat saw it (`expected`, 0 for a pipe or a device) and a byte more, so
// that the read that finds the end needs no more room, and at least a block of the text
// output. The room doubles while more comes, up to that bound and no further, so that an
// endless input (a device, a pipe) costs bounded memory and time. No block stands between
// the file and the text: each page of one would cost a run a fault.
bool read_all(int fd, std::string &text, std::size_t expected) {
    constexpr std::size_t most = ACCS_MAX_IMAGE_BYTES + 1;
    std::size_t used = 0;
    text.resize(std::min(most, std::max(expected + 1, text_block_size)));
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

image_text::~image_text() {
    if (mapped != nullptr) munmap(const_cast<char *>(mapped), mapped_size);
}

bool read_image_file(const char *operand, image_text &text, file_identity &source) {
    bool from_stdin = is_stdin_operand(operand);
    int fd = from_stdin ? STDIN_FILENO : open(operand, O_RDONLY | O_CLOEXEC);
    struct stat status {};
    bool read_ok = fd >= 0 && fstat(fd, &status) == 0;
    const bool regular = read_ok && S_ISREG(status.st_mode);
    const auto size = regular ? static_cast<std::size_t>(status.st_size) : std::size_t{0};
    bool too_large = size > ACCS_MAX_IMAGE_BYTES;
    // A larger file is mapped as fstat saw it; one that cannot be mapped is read. (A file
    // cut short while its image is parsed ends the run by SIGBUS.)
    if (read_ok && !too_large && size > mapped_from) {
        void *m = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (m != MAP_FAILED) {
            text.mapped = static_cast<const char *>(m);
            text.mapped_size = size;
        }
    }
    if (read_ok && !too_large && text.mapped == nullptr) {
        read_ok = read_all(fd, text.read, size);
        too_large = text.read.size() > ACCS_MAX_IMAGE_BYTES;
    }
    int reason = errno;
    if (fd >= 0 && !from_stdin) close(fd);
    if (!read_ok) {
        say("%s: %s", operand_label(operand), std::strerror(reason));
        return false;
    }
    if (too_large) {
        say("%s: %s", operand_label(operand), ACCS_TOO_LARGE_MESSAGE);
        return false;
    }
    source = identity_of(status);
    return true;
}

namespace {

// Parse the text again, listing every error of an image that did not load, and say them.
// The list (10 KB) lives in this frame only, so that a parse that succeeds runs no deeper
// into the stack than its own frames take. Returns the image should it load this time.
[[gnu::noinline]] accs_image *parse_saying_errors(const char *operand, std::string_view bytes) {
    accs_load_errors errors;
    accs_image *image = accs_parse_image_errors(bytes.data(), bytes.size(), &errors);
    if (image == nullptr) say_load_errors(operand_label(operand), load_errors(errors));
    return image;
}

}  // namespace

bool load_image(const char *operand, loaded_image &out) {
    image_text text;
    if (!read_image_file(operand, text, out.source)) return false;
    const std::string_view bytes = text.view();
    out.image = accs_parse_image(bytes.data(), bytes.size(), nullptr, nullptr, 0);
    if (out.image == nullptr) out.image = parse_saying_errors(operand, bytes);
    out.room = std::move(text.read);
    return out.image != nullptr;
}

void say_load_errors(const char *label, const std::vector<check_finding> &errors) {
    for (const check_finding &e : errors) say_at_its_place(finding_text(label, e, severity::error));
}

}  // namespace kds_cli
