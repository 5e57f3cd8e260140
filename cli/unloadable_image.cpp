// textconv's text of an image that does not load: the reason, then the file's own text.
#include "unloadable_image.h"

#include <string>

#include "load_errors.h"

namespace kds_cli {

namespace {

// Lines of the image file shown after the reason it does not load.
constexpr unsigned shown_file_lines = 2000;

// "image does not load: line L, column C: what" for the first error ("image does not
// load: what" for one of the file as a whole), then "; and N more errors".
std::string load_failure_line(const accs_load_errors &errors) {
    std::string said = "image does not load: ";
    if (errors.listed == 0) return said + "no reason given";
    const accs_load_error &first = errors.error[0];
    if (first.line != 0) said += "line " + std::to_string(first.line) + ", column " + std::to_string(first.column) + ": ";
    said += first.what;
    if (error_count(errors) > 1) said += "; " + more_errors_text(error_count(errors) - 1);
    return said;
}

}  // namespace

int write_unloadable_image(text_output &out, const accs_load_errors &errors, std::string_view text) {
    std::string converted;
    const std::string reason = load_failure_line(errors);
    append_text(converted, reinterpret_cast<const uint8_t *>(reason.data()), reason.size(), text_source::name,
                charset::utf8, false);
    converted += '\n';
    put_text(out, reinterpret_cast<const uint8_t *>(converted.data()), converted.size());
    unsigned shown = 0;
    for (std::size_t start = 0; start < text.size() && shown < shown_file_lines; ++shown) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::size_t cut = end > start && text[end - 1] == '\r' ? end - 1 : end;
        converted.clear();
        append_text(converted, reinterpret_cast<const uint8_t *>(text.data() + start), cut - start,
                    text_source::name, charset::utf8, false);
        converted += '\n';
        put_text(out, reinterpret_cast<const uint8_t *>(converted.data()), converted.size());
        start = end + 1;
    }
    return 1;
}

}  // namespace kds_cli
