// textconv's text of an image that does not load: the reason, then the file's own text.
#include "unloadable_image.h"

#include <string>

namespace kds_cli {

namespace {

// Lines of the image file shown after the reason it does not load.
constexpr unsigned shown_file_lines = 2000;

}  // namespace

void write_unloadable_image(text_output &out, std::string_view reason, std::string_view text) {
    std::string converted;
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
}

}  // namespace kds_cli
