// The report as one HTML page: every text converted to UTF-8 and escaped as on the delta
// page, each report line a row of a monospace table with white space kept.
#include "report_page.h"

#include "view_text.h"

namespace kds_cli {

namespace {

const char page_style[] = R"(<style>
body { font-family: system-ui, sans-serif; margin: 1.5em; color: #1f2328; background: #fff; }
h1 { font-size: 1.25em; margin: 0 0 .5em; }
h2 { font-size: 1.05em; margin: 1.2em 0 .3em; }
nav.contents ul { columns: 3 18em; font-size: .9em; margin: .3em 0 1em; padding-left: 0; list-style: none; }
nav.contents a { color: #0969da; text-decoration: none; }
nav.contents a:hover { text-decoration: underline; }
table.report { border-collapse: collapse; font-family: "DejaVu Sans Mono", "Liberation Mono", monospace; font-size: 13px; }
table.report td { white-space: pre; padding: 0 .6em; line-height: 1.4; }
span.v { background: #ddf4ff; border-radius: 2px; }
span.v:hover { background: #54aeff; }
span.v.absent { background: #fff8c5; }
tr.fold td { color: #6e7781; font-style: italic; }
</style>
)";

report_page &page_of(void *context) { return *static_cast<report_page *>(context); }

void append_html(std::string &out, const uint8_t *p, std::size_t n) {
    append_text(out, p, n, text_source::report, charset::utf8, true);
}

void append_html(std::string &out, const std::string &s) {
    append_text(out, s.c_str(), text_source::name, charset::utf8, true);
}

// After the first failed write nothing more is written, but the text is still cleared so it does
// not pile up.
void write_text(report_page &p) {
    if (!p.write_failed && std::fwrite(p.text.data(), 1, p.text.size(), p.out) != p.text.size())
        p.write_failed = true;
    p.text.clear();
}

// A row of a line, its value cells marked with their records and the place of the image
// file that wrote each: the bytes [from, to).
void append_row(void *context, std::string &out, const kds::report_line &l, unsigned from, unsigned end) {
    const report_page &p = *static_cast<const report_page *>(context);
    const kds::line_records &r = *l.records;
    unsigned next_cell = 0;
    out += "<tr><td>";
    for (unsigned i = from; i < end;) {
        // Zero-length cells and cells that start before the current byte are passed over; each
        // cell is marked at most once.
        while (next_cell < r.cell_count && (r.cells[next_cell].length == 0 || r.cells[next_cell].start < i))
            ++next_cell;
        const unsigned cell_start = next_cell < r.cell_count ? r.cells[next_cell].start : end;
        // Bytes before the next cell, or every byte left when no cell starts in [from, end), are
        // written without a mark.
        if (cell_start > i || cell_start >= end) {
            const unsigned to = cell_start < end ? cell_start : end;
            append_html(out, l.text + i, to - i);
            i = to;
            continue;
        }
        // The cell's text is marked, the spaces that pad its column are not.
        const kds::value_cell &c = r.cells[next_cell++];
        // The cell is clipped to the row's end, since a row can be only part of the line's text.
        const unsigned to = c.start + c.length < end ? c.start + c.length : end;
        // For "Speed  12   km" with a cell at 7 of length 5, from_text is 7 and upto is 9: only
        // "12" is inside the span, and the three spaces after it are written plain.
        unsigned from_text = i, upto = to;
        while (from_text < upto && l.text[from_text] == ' ') ++from_text;
        while (upto > from_text && l.text[upto - 1] == ' ') --upto;
        append_html(out, l.text + i, from_text - i);
        if (upto > from_text) {
            out += c.present ? "<span class=\"v\" title=\"" : "<span class=\"v absent\" title=\"";
            append_value_title(out, c, p.image, p.name);
            out += "\">";
            append_html(out, l.text + from_text, upto - from_text);
            out += "</span>";
        }
        append_html(out, l.text + upto, to - upto);
        i = to;
    }
    out += "</td></tr>\n";
}

// The note's opening and closing and the empty row, in the order row_folding uses them.
constexpr fold_markup page_markup = {"<tr class=\"fold\"><td>", "</td></tr>\n", "<tr><td></td></tr>\n"};

// What the folding has decided goes into the text.
void take_folded(report_page &p) {
    p.text += p.fold.out;
    p.fold.out.clear();
}

// The head is written at the first line or at the finish, so that the entries keep_section
// gathered before then are in the contents.
void start_page(report_page &p) {
    if (p.started) return;
    p.started = true;
    p.text += html_page_start;
    p.text += "<title>Report: ";
    append_html(p.text, p.name);
    p.text += "</title>\n";
    p.text += page_style;
    p.text += "</head>\n<body>\n<h1>Configuration report: ";
    append_html(p.text, p.name);
    p.text += "</h1>\n<nav class=\"contents\">\n<h2>Contents</h2>\n<ul>\n";
    p.text += p.contents;
    p.text += "</ul>\n</nav>\n";
    p.contents.clear();
    write_text(p);
}

void keep_section(void *context, const kds::report_section &s) {
    report_page &p = page_of(context);
    std::string title;
    append_section_label(title, s, charset::utf8, true);
    // The anchor "s<number>" is the id that open_section gives the section.
    p.contents += "<li><a href=\"#s" + std::to_string(s.number) + "\">" + title + "</a></li>\n";
    if (p.titles.size() <= s.number) p.titles.resize(s.number + 1u);
    p.titles[s.number] = title;
}

void open_section(report_page &p, uint16_t section) {
    // Section 0 means no table is open yet, so nothing is closed before the first section.
    if (p.section != 0) p.text += "</table>\n</section>\n";
    p.section = section;
    p.text += "<section id=\"s" + std::to_string(section) + "\">\n<h2>";
    // A section with no kept title is headed by its number alone, such as "8.".
    p.text += section < p.titles.size() ? p.titles[section] : std::to_string(section) + ".";
    p.text += "</h2>\n<table class=\"report\">\n";
}

bool page_line(void *context, const kds::report_line &l) {
    report_page &p = page_of(context);
    start_page(p);
    // The old section's folded rows are taken before its table closes; left in the folding, they
    // would land in the next section's table.
    if (l.section != p.section) {
        end_folded_section(p.fold);
        take_folded(p);
        open_section(p, l.section);
    }
    fold_line(p.fold, l);
    take_folded(p);
    // Each line is written at once, so the page streams while the report renders.
    write_text(p);
    return !p.write_failed;
}

}  // namespace

kds::report_sink report_page_sink(report_page &p) {
    // Starting the folding resets it, so a page reused for a second report folds from scratch.
    start_folding(p.fold, page_markup, &p, append_row);
    return {.context = &p, .line = page_line, .section = keep_section};
}

bool finish_report_page(report_page &p) {
    // A report with no lines still gets its head, contents and end.
    start_page(p);
    end_folded_section(p.fold);
    take_folded(p);
    if (p.section != 0) p.text += "</table>\n</section>\n";
    p.text += "</body>\n</html>\n";
    write_text(p);
    return !p.write_failed;
}

kds::report_sink make_report_page(view_state &s) {
    report_page &p = s.make(report_page{});
    p.out = s.out;
    p.name = s.name;
    p.image = static_cast<const accs_image *>(s.db);
    return report_page_sink(p);
}

// When the report was not rendered whole, the page is left without its end and false is returned.
bool finish_report_page(view_state &s, bool rendered) { return rendered && finish_report_page(s.record<report_page>()); }

}  // namespace kds_cli
