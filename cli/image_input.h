// Loading the images named on the command line; "-" names standard input.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "accs_image.h"
#include "file_identity.h"
#include "image_check.h"

namespace kds_cli {

// The operand that names standard input, and how messages name it.
inline constexpr char stdin_operand[] = "-";
inline constexpr char stdin_label[] = "(standard input)";

bool is_stdin_operand(const char *operand);

// The operand as messages name it.
const char *operand_label(const char *operand);

// A loaded image and the identity of the file it was read from.
struct loaded_image {
    accs_image *image = nullptr;
    file_identity source;
    std::string room;  // the bytes read, no longer needed once parsed: room for the output's block

    loaded_image() = default;
    loaded_image(const loaded_image &) = delete;
    loaded_image &operator=(const loaded_image &) = delete;
    ~loaded_image() { accs_free_image(image); }
};

// Whether the file at `path` is an image file: its first line (after a byte order mark)
// is an image header.
bool is_image_file(const char *path);

// The text of an image file: a regular file of more than two blocks of the text output
// mapped, anything else read. A small file is read into room of at least a block, so
// that the pages the read touched serve as the output's block once the image is parsed
// (each fresh page costs a run a fault); a larger one is mapped, where one fault maps
// many pages of the file and a read would touch a page of its own for each.
struct image_text {
    const char *mapped = nullptr;  // the file's pages, mapped for reading
    std::size_t mapped_size = 0;
    std::string read;  // the bytes read, where the file is not mapped

    image_text() = default;
    image_text(const image_text &) = delete;
    image_text &operator=(const image_text &) = delete;
    ~image_text();
    std::string_view view() const { return mapped != nullptr ? std::string_view(mapped, mapped_size) : read; }
};

// Read the whole image file named by `operand`, or standard input for "-", into `text`
// and note its identity. On failure writes the message (file and reason) and returns false.
bool read_image_file(const char *operand, image_text &text, file_identity &source);

// Load the image file named by `operand`, or standard input for "-". On failure writes
// the messages (every error with its file, line and column, or the file and the reason
// it cannot be read) and returns false.
bool load_image(const char *operand, loaded_image &out);

// Write the errors of an image that does not load on standard error, one a line as
// "LABEL:LINE:COLUMN: error: what", where editors and build logs find them.
void say_load_errors(const char *label, const std::vector<check_finding> &errors);

}  // namespace kds_cli
