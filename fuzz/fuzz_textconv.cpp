// Fuzz target: any bytes as an image file given to textconv, which git shows in place of
// the file: the full report as UTF-8 text (as --utf8 writes it) for an image that loads,
// else the reason it does not load and the file's own text. Whatever the file holds,
// the text is well-formed UTF-8 whose only control character is its LF line ends (the
// text of a file that does not load holds no tab either); the
// report's lines carry no white space at their ends.
#include <cstdint>
#include <string>
#include <string_view>

#include "accs_image.h"
#include "api/report_entries.h"
#include "fuzz_support.h"
#include "image_check.h"
#include "text_output.h"
#include "unloadable_image.h"
#include "view_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view file(reinterpret_cast<const char *>(data), size);
    accs_load_errors errors;
    accs_image *img = accs_parse_image_errors(file.data(), file.size(), &errors);
    const bool loads = img != nullptr;
    kds_fuzz::memory_file m;
    kds_cli::text_output out;
    if (!loads) {
        kds_cli::start_text_output(out, m.fd(), kds_cli::text_form::report_bytes);
        kds_cli::write_unloadable_image(out, kds_cli::load_failure_line(errors), file);
    } else {
        kds_cli::start_text_output(out, m.fd(), kds_cli::text_form::utf8_lines);
        if (!kds::print_report_to_sink(0, img, kds_cli::report_text_sink(out)))
            kds_fuzz::fail("textconv: the report was not given whole");
    }
    if (!kds_cli::finish_text_output(out)) kds_fuzz::fail("textconv: the text was not written");
    accs_free_image(img);
    const std::string text = m.text();
    const char *what = loads ? "textconv report" : "textconv of an image that does not load";
    kds_fuzz::check_view_text(text, true, {kds_fuzz::line_ends::lf, false}, what);
    if (!loads && !text.starts_with("image does not load: ")) kds_fuzz::fail("%s: no reason first", what);
    if (!loads && text.find('\t') != std::string::npos) kds_fuzz::fail("%s: a tab", what);
    for (std::size_t end = text.find('\n'); loads && end != std::string::npos; end = text.find('\n', end + 1))
        if (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t'))
            kds_fuzz::fail("%s: a line with white space at its end", what);
    return 0;
}
