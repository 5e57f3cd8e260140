// Fuzz target: the tool's views of two images given as one input (image_pair.h says
// how the input holds them). When both images load, their delta is shown as the HTML
// page, in colour for a UTF-8 and for an ISO 8859-1 terminal, as its counts by heading
// group (--stat), as UTF-8 text and as JSON Lines; the report of the new image as a page
// and as compact text, and of the old one as JSON Lines (short reports).
// Whatever the images hold, the page parses as HTML whose every element and attribute
// is the page's own, no view holds a control byte but those it writes itself, and every
// JSON line is one object valid by the schema of docs/json-output.schema.json; the compact
// text has no two empty lines in a row.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <cstdio>

#include "api/report_entries.h"
#include "delta_views.h"
#include "fuzz_support.h"
#include "image_pair.h"
#include "json_schema.h"
#include "page_checks.h"
#include "report_views.h"
#include "text_output.h"
#include "view_checks.h"

namespace {

using kds_fuzz::element_rule;

// Names that no file has, so that the title holds no date or time.
constexpr const char *old_name = "/nonexistent/old.kds";
constexpr const char *new_name = "/nonexistent/new.kds";

// The elements of the delta page.
constexpr element_rule delta_page[] = {
    // element  may stand in  attributes               holds text
    {"html",    "",           "lang",                  false},
    {"head",    "html",       "",                      false},
    {"meta",    "head",       "charset name content",  false},
    {"title",   "head",       "",                      true},
    {"style",   "head",       "",                      true},
    {"body",    "html",       "",                      false},
    {"h1",      "body",       "",                      true},
    {"nav",     "body",       "class",                 false},
    {"h2",      "nav",        "",                      true},
    {"ul",      "nav",        "",                      false},
    {"li",      "ul",         "",                      false},
    {"a",       "li",         "href",                  true},
    {"table",   "body",       "class",                 false},
    {"tr",      "table",      "class id",              false},
    {"th",      "tr",         "colspan",               true},
    {"td",      "tr",         "class colspan",         true},
    {"del",     "td span",    "",                      true},
    {"ins",     "td span",    "",                      true},
    {"p",       "body",       "class",                 true},
    {"span",    "p td",       "class title",           true},
};
// The elements of the report page.
constexpr element_rule report_page[] = {
    // element  may stand in   attributes               holds text
    {"html",    "",            "lang",                  false},
    {"head",    "html",        "",                      false},
    {"meta",    "head",        "charset name content",  false},
    {"title",   "head",        "",                      true},
    {"style",   "head",        "",                      true},
    {"body",    "html",        "",                      false},
    {"h1",      "body",        "",                      true},
    {"nav",     "body",        "class",                 false},
    {"h2",      "nav section", "",                      true},
    {"ul",      "nav",         "",                      false},
    {"li",      "ul",          "",                      false},
    {"a",       "li",          "href",                  true},
    {"section", "body",        "id",                    false},
    {"table",   "section",     "class",                 false},
    {"tr",      "table",       "class",                 false},
    {"td",      "tr",          "",                      true},
    {"span",    "td",          "class title",           true},
};
constexpr const char *report_page_classes = "contents report fold v absent";

constexpr const char *delta_page_classes =
    "files delta summary name date gap heading lost new changed old mark text count-lost count-new count-changed "
    "contents group v absent";

// A view of the delta as the delta command writes it, in the locale `locale` (which
// decides the charset of the terminal).
std::string view_of(kds_cli::delta_view view, int mode, const kds_fuzz::image_pair &images, const char *locale,
                    const char *what) {
    setenv("LC_ALL", locale, 1);
    kds_fuzz::memory_stream out;
    kds_cli::delta_tally tally;
    if (!kds_cli::write_delta_view(view, mode, images.old_image(), images.new_image(), old_name, new_name,
                                   out.stream(), tally))
        kds_fuzz::fail("%s: not written whole", what);
    return out.text();
}

// The delta report as UTF-8 text (--utf8): the charset converted, every line end and
// space kept as the delta report has them.
void check_utf8_text(int mode, accs_image *old_image, accs_image *new_image) {
    kds_fuzz::memory_file m;
    kds_cli::text_output out;
    kds_cli::start_text_output(out, m.fd(), kds_cli::text_form::utf8_charset);
    std::FILE *stream = kds_cli::open_text_stream(out);
    if (stream == nullptr) kds_fuzz::fail("delta as UTF-8 text: no stream");
    const bool written = kds::print_delta_to_stream(mode, old_image, new_image, old_name, new_name, stream);
    if (std::fclose(stream) != 0 || !kds_cli::finish_text_output(out) || !written)
        kds_fuzz::fail("delta as UTF-8 text: not written whole");
    kds_fuzz::check_view_text(m.text(), true, {kds_fuzz::line_ends::as_they_come, false}, "delta as UTF-8 text");
}

// A view of the report (the page or JSON Lines) of `image`, in `mode`.
std::string report_view_of(kds_cli::report_view view, int mode, accs_image *image, const char *what) {
    kds_fuzz::memory_stream out;
    if (!kds_cli::write_report_view(view, mode, image, new_name, out.stream()))
        kds_fuzz::fail("%s: not written whole", what);
    return out.text();
}

// The schema of the JSON Lines of report and delta.
const nlohmann::json &json_schema() {
    static const nlohmann::json schema = kds_fuzz::load_schema(KDS_SOURCE_DIR "/docs/json-output.schema.json");
    return schema;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using kds_cli::delta_view;
    using kds_fuzz::line_ends;
    const kds_fuzz::image_pair images(data, size);
    if (!images.loaded()) return 0;
    const std::string page = view_of(delta_view::html, 0, images, "C.UTF-8", "delta page");
    kds_fuzz::check_view_text(page, true, {line_ends::lf, false}, "delta page");
    kds_fuzz::check_page(page, delta_page, delta_page_classes, "delta page");
    kds_fuzz::check_view_text(view_of(delta_view::colour, 0, images, "C.UTF-8", "colour view, UTF-8"), true,
                              {line_ends::crlf, true}, "colour view, UTF-8");
    kds_fuzz::check_view_text(view_of(delta_view::colour, 1, images, "C", "colour view, ISO 8859-1"), false,
                              {line_ends::crlf, true}, "colour view, ISO 8859-1");
    kds_fuzz::check_view_text(view_of(delta_view::stat, 0, images, "C.UTF-8", "counts by group"), true,
                              {line_ends::lf, false}, "counts by group");
    check_utf8_text(1, images.old_image(), images.new_image());
    kds_fuzz::check_json_lines(view_of(delta_view::json, 0, images, "C.UTF-8", "delta as JSON"), json_schema(),
                               "delta as JSON");
    const std::string report = report_view_of(kds_cli::report_view::html, 1, images.new_image(), "report page");
    kds_fuzz::check_view_text(report, true, {line_ends::lf, false}, "report page");
    kds_fuzz::check_page(report, report_page, report_page_classes, "report page");
    const std::string compact = report_view_of(kds_cli::report_view::compact, 1, images.new_image(), "compact report");
    kds_fuzz::check_view_text(compact, true, {line_ends::lf, false}, "compact report");
    if (compact.find("\n\n\n") != std::string::npos) kds_fuzz::fail("compact report: two empty lines in a row");
    kds_fuzz::check_json_lines(report_view_of(kds_cli::report_view::json, 1, images.old_image(), "report as JSON"),
                               json_schema(), "report as JSON");
    return 0;
}
