// textconv's text of an image that does not load: the reason, then the file's own text.
#include "unloadable_image.h"

#include <string>

namespace kds_cli {

namespace {

// Lines of the image file shown after the reason it does not load.
constexpr unsigned shown_file_lines = 2000;

// Append n bytes of the file's text (or the reason) as UTF-8: every control character,
// a tab too, stands as U+FFFD, so that LF is the text's only one.
void append_file_text(std::string &out, const char *p, std::size_t n) {
    const std::size_t from = out.size();
    append_text(out, reinterpret_cast<const uint8_t *>(p), n, text_source::name, charset::utf8, false);
    for (std::size_t tab = out.find('\t', from); tab != std::string::npos; tab = out.find('\t', tab))
        out.replace(tab, 1, "\xEF\xBF\xBD");
}

}  // namespace

void write_unloadable_image(text_output &out, std::string_view reason, std::string_view text) {
    std::string converted;
    append_file_text(converted, reason.data(), reason.size());
    converted += '\n';
    put_text(out, reinterpret_cast<const uint8_t *>(converted.data()), converted.size());
    unsigned shown = 0;
    for (std::size_t start = 0; start < text.size() && shown < shown_file_lines; ++shown) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::size_t cut = end > start && text[end - 1] == '\r' ? end - 1 : end;
        converted.clear();
        append_file_text(converted, text.data() + start, cut - start);
        converted += '\n';
        put_text(out, reinterpret_cast<const uint8_t *>(converted.data()), converted.size());
        start = end + 1;
    }
}

}  // namespace kds_cli
