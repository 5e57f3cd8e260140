// textconv's text of an image that does not load: the reason, then the file's own text.
#include "unloadable_image.h"

#include <string>

namespace kds_cli {

namespace {

// Lines of the image file shown after the reason it does not load.
constexpr unsigned shown_file_lines = 2000;

// Take the decimal number at the front of `s`, and the colon after it.
bool take_number(std::string_view &s, std::string_view &number) {
    std::size_t n = 0;
    while (n < s.size() && s[n] >= '0' && s[n] <= '9') ++n;
    if (n == 0 || n == s.size() || s[n] != ':') return false;
    number = s.substr(0, n);
    s.remove_prefix(n + 1);
    return true;
}

// "image does not load: line L, column C: what" from the parser's message
// "image:L:C: what" ("image:L: what" gives no column, "image: what" no line).
std::string load_failure_line(std::string_view message) {
    std::string said = "image does not load: ";
    std::string_view rest = message;
    if (rest.starts_with(textconv_name) && rest.substr(sizeof textconv_name - 1).starts_with(':'))
        rest.remove_prefix(sizeof textconv_name);
    std::string_view line_number, column;
    if (take_number(rest, line_number)) {
        said += "line ";
        said += line_number;
        if (take_number(rest, column)) {
            said += ", column ";
            said += column;
        }
        said += ':';
    }
    if (rest.starts_with(' ')) rest.remove_prefix(1);
    said += ' ';
    said += rest;
    return said;
}

// Append n bytes of the file's text (or the reason) as UTF-8: every control character,
// a tab too, stands as U+FFFD, so that LF is the text's only one.
void append_file_text(std::string &out, const char *p, std::size_t n) {
    const std::size_t from = out.size();
    append_text(out, reinterpret_cast<const uint8_t *>(p), n, text_source::name, charset::utf8, false);
    for (std::size_t tab = out.find('\t', from); tab != std::string::npos; tab = out.find('\t', tab))
        out.replace(tab, 1, "\xEF\xBF\xBD");
}

}  // namespace

int write_unloadable_image(text_output &out, std::string_view message, std::string_view text) {
    std::string converted;
    const std::string reason = load_failure_line(message);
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
    return 1;
}

}  // namespace kds_cli
