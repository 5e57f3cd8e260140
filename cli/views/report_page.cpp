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

void write_text(report_page &p) {
    if (!p.write_failed && std::fwrite(p.text.data(), 1, p.text.size(), p.out) != p.text.size())
        p.write_failed = true;
    p.text.clear();
}

// "table 45, record 1, 2 (through table 460, record 3); no record": the record of a value.
void append_record(std::string &out, const kds::record_address &a, bool keyed) {
    out += "table " + std::to_string(a.table);
    if (a.idx1 == 0xFFFF && a.idx2 == 0xFFFF) return;
    out += keyed ? ", entry " : ", record ";
    out += a.idx1 == 0xFFFF ? std::string("-") : std::to_string(a.idx1);
    if (a.idx2 != 0xFFFF) out += ", " + std::to_string(a.idx2);
}

void append_cell_title(std::string &out, const kds::value_cell &c) {
    append_record(out, c.record, c.keyed);
    if (c.via.table != kds::no_table) {
        out += " (through ";
        append_record(out, c.via, false);
        out += ')';
    }
    if (!c.present) out += "; no record";
}

// One row per report line of the text, the value cells marked with their records.
// Returns the rows written.
unsigned append_rows(std::string &out, const kds::report_line &l) {
    const kds::line_records &r = *l.records;
    unsigned rows = 0;
    unsigned next_cell = 0;
    for (unsigned pos = 0; pos < l.length; ++rows) {
        unsigned newline = pos;
        while (newline < l.length && l.text[newline] != '\n') ++newline;
        const unsigned end = newline > pos && l.text[newline - 1] == '\r' ? newline - 1 : newline;
        out += "<tr><td>";
        for (unsigned i = pos; i < end;) {
            while (next_cell < r.cell_count && (r.cells[next_cell].length == 0 || r.cells[next_cell].start < i))
                ++next_cell;
            const unsigned cell_start = next_cell < r.cell_count ? r.cells[next_cell].start : end;
            if (cell_start > i || cell_start >= end) {
                const unsigned to = cell_start < end ? cell_start : end;
                append_html(out, l.text + i, to - i);
                i = to;
                continue;
            }
            // The cell's text is marked, the spaces that pad its column are not.
            const kds::value_cell &c = r.cells[next_cell++];
            const unsigned to = c.start + c.length < end ? c.start + c.length : end;
            unsigned from = i, upto = to;
            while (from < upto && l.text[from] == ' ') ++from;
            while (upto > from && l.text[upto - 1] == ' ') --upto;
            append_html(out, l.text + i, from - i);
            if (upto > from) {
                out += c.present ? "<span class=\"v\" title=\"" : "<span class=\"v absent\" title=\"";
                append_cell_title(out, c);
                out += "\">";
                append_html(out, l.text + from, upto - from);
                out += "</span>";
            }
            append_html(out, l.text + upto, to - upto);
            i = to;
        }
        out += "</td></tr>\n";
        pos = newline + 1;
    }
    return rows;
}

// Two digits at least: the row number of a list row.
std::string row_number(unsigned repeat) {
    std::string n = std::to_string(repeat + 1u);
    return n.size() < 2 ? "0" + n : n;
}

void write_fold(report_page &p) {
    if (p.fold_rows == 0) return;
    if (p.fold_rows == 1) {
        p.text += p.fold_first_row;
    } else {
        p.text += "<tr class=\"fold\"><td>rows " + row_number(p.fold_first) + "\u2013" + row_number(p.fold_last) +
                  ": no values</td></tr>\n";
        for (unsigned i = 0; i < p.fold_trailing; ++i) p.text += "<tr><td></td></tr>\n";
    }
    p.fold_rows = 0;
    p.fold_first_row.clear();
    write_text(p);
}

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
    std::string title = std::to_string(s.number) + ". ";
    if (s.title_length != 0)
        append_html(title, s.title, s.title_length);
    else
        title += "Lines without caption";
    p.contents += "<li><a href=\"#s" + std::to_string(s.number) + "\">" + title + "</a></li>\n";
    if (p.titles.size() <= s.number) p.titles.resize(s.number + 1u);
    p.titles[s.number] = title;
}

void open_section(report_page &p, uint16_t section) {
    if (p.section != 0) p.text += "</table>\n</section>\n";
    p.section = section;
    p.text += "<section id=\"s" + std::to_string(section) + "\">\n<h2>";
    p.text += section < p.titles.size() ? p.titles[section] : std::to_string(section) + ".";
    p.text += "</h2>\n<table class=\"report\">\n";
}

// A list row whose values all have no record.
bool without_values(const kds::report_line &l) {
    const kds::line_records &r = *l.records;
    if (r.cell_count == 0) return false;
    for (unsigned i = 0; i < r.cell_count; ++i)
        if (r.cells[i].present) return false;
    return true;
}

bool page_line(void *context, const kds::report_line &l) {
    report_page &p = page_of(context);
    start_page(p);
    const bool foldable = without_values(l);
    if (p.fold_rows != 0 && (!foldable || l.element != p.fold_element || l.section != p.section)) write_fold(p);
    if (l.section != p.section) open_section(p, l.section);
    if (foldable) {
        std::string rows;
        const unsigned count = append_rows(rows, l);
        if (p.fold_rows++ == 0) {
            p.fold_element = l.element;
            p.fold_first = l.repeat;
            p.fold_first_row = std::move(rows);
        }
        p.fold_last = l.repeat;
        p.fold_trailing = count - 1;
        write_text(p);
        return !p.write_failed;
    }
    append_rows(p.text, l);
    write_text(p);
    return !p.write_failed;
}

}  // namespace

kds::report_sink report_page_sink(report_page &p) {
    return {.context = &p, .line = page_line, .section = keep_section};
}

bool finish_report_page(report_page &p) {
    start_page(p);
    write_fold(p);
    if (p.section != 0) p.text += "</table>\n</section>\n";
    p.text += "</body>\n</html>\n";
    write_text(p);
    return !p.write_failed;
}

kds::report_sink make_report_page(view_state &s) {
    report_page &p = s.make(report_page{});
    p.out = s.out;
    p.name = s.name;
    return report_page_sink(p);
}

bool finish_report_page(view_state &s, bool rendered) { return rendered && finish_report_page(s.record<report_page>()); }

}  // namespace kds_cli
