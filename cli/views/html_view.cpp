// The delta as one HTML page: every text converted to UTF-8 and escaped, the report's
// lines in a table whose text cells keep their columns (monospace, white space kept).
#include "delta_views.h"

namespace kds_cli {

namespace {

// Lost, new and changed lines name the record of each value on hover; headings have none.
constexpr line_markup old_markup = {"", "", "<del>", "</del>", "\n", ""};
// Only the two sides of a change mark their differing words, the old with del and the new with
// ins; the style shows both as a coloured background without strike-through or underline. Plain
// rows mark no words.
constexpr line_markup new_markup = {"", "", "<ins>", "</ins>", "\n", ""};
constexpr line_markup plain_markup = {"", "", "", "", "\n", ""};

// The text cells keep their white space in a monospace font, so the report's columns line up. The
// mark column cannot be selected, so copying takes only the report text. Lost and old rows are
// red, new rows green, and each value span is outlined on hover.
const char page_style[] = R"(<style>
body { font-family: system-ui, sans-serif; margin: 1.5em; color: #1f2328; background: #fff; }
h1 { font-size: 1.25em; margin: 0 0 .5em; }
table.files { border-collapse: collapse; margin-bottom: .75em; }
table.files th { text-align: left; padding-right: 1em; }
table.files td { padding-right: 1.5em; }
p.summary { font-weight: bold; margin: .75em 0 1em; }
h2 { font-size: 1.05em; margin: 1.2em 0 .3em; }
nav.contents ul { columns: 3 18em; font-size: .9em; margin: .3em 0 1em; padding-left: 0; list-style: none; }
nav.contents a { color: #0969da; text-decoration: none; }
nav.contents a:hover { text-decoration: underline; }
table.delta { border-collapse: collapse; font-family: "DejaVu Sans Mono", "Liberation Mono", monospace; font-size: 13px; }
table.delta td { white-space: pre; padding: 0 .6em; vertical-align: top; line-height: 1.4; }
table.delta td.mark { color: #6e7781; text-align: center; user-select: none; }
tr.gap td { height: .8em; }
tr.group th { text-align: left; font-family: system-ui, sans-serif; font-size: 14px; color: #0969da;
  background: #ddf4ff; padding: .2em .6em; border-top: 1px solid #54aeff; }
span.v:hover { outline: 1px solid #0969da; background: #ddf4ff; }
tr.heading td.text { font-weight: bold; background: #f0f2f5; }
tr.lost td, tr.old td { background: #ffebe9; }
tr.new td { background: #e6ffec; }
tr.lost td.mark, tr.old td.mark { color: #cf222e; }
tr.new td.mark { color: #1a7f37; }
del { background: #ff8182; text-decoration: none; }
ins { background: #6fdd8b; text-decoration: none; }
</style>
)";

// Closes the body and the document that html_page opens.
const char page_end[] = "</body>\n</html>\n";

// The context of every event is the html_view that html_sink was given.
html_view &view_of(void *context) { return *static_cast<html_view *>(context); }

// A row of a line of the old side (old_side) or the new one, its values titled.
void add_row(html_view &v, const char *row_class, const char *mark, kds::delta_line line,
             const std::vector<span> &marks, const line_markup &m, bool old_side) {
    // The mark and the text sit in separate cells. value_spans takes the image and name of the
    // line's own side, so each value's hover names its record and place in that side's image file.
    v.rows += "<tr class=\"";
    v.rows += row_class;
    v.rows += "\"><td class=\"mark\">";
    v.rows += mark;
    v.rows += "</td><td class=\"text\">";
    append_line(v.rows, line, marks, m, "", charset::utf8, true,
                value_spans(line, old_side ? v.old_image : v.new_image, old_side ? v.old_name : v.new_name));
    v.rows += "</td></tr>\n";
}

// An empty full-width row. It is added at each realign and before each block of headings, so runs
// of lines that are not adjacent stay apart.
void add_gap(html_view &v) { v.rows += "<tr class=\"gap\"><td colspan=\"2\"></td></tr>\n"; }

// The old row comes before the new one. Each is given only its own side's differing spans, and its
// class "changed old" or "changed new" picks up the old or new colours.
void add_change(html_view &v, const kds::delta_change &change) {
    add_row(v, "changed old", "-", change.old_line, changed_spans(change, true), old_markup, true);
    add_row(v, "changed new", "+", change.new_line, changed_spans(change, false), new_markup, false);
}

// File names, dates and times are all converted to UTF-8 and escaped as names.
void append_name(std::string &out, const char *s) { append_text(out, s, text_source::name, charset::utf8, true); }

void add_file_row(html_view &v, const char *side, const char *name, const char *date, const char *time) {
    v.head += "<tr><th>";
    v.head += side;
    v.head += "</th><td class=\"name\">";
    append_name(v.head, name);
    v.head += "</td><td class=\"date\">";
    append_name(v.head, date);
    v.head += " ";
    append_name(v.head, time);
    v.head += "</td></tr>\n";
}

// The names are kept because later rows look up each value's place through them. The page title
// reads "OLD → NEW".
void page_top(void *context, const kds::delta_title &t) {
    html_view &v = view_of(context);
    v.old_name = t.old_name;
    v.new_name = t.new_name;
    v.page_title.clear();
    append_name(v.page_title, t.old_name);
    v.page_title += " \u2192 ";
    append_name(v.page_title, t.new_name);
    v.head += "<h1>";
    // A null title text leaves the heading empty.
    if (t.text != nullptr) append_text(v.head, t.text, t.length, text_source::name, charset::utf8, true);
    v.head += "</h1>\n<table class=\"files\">\n";
    add_file_row(v, "Old", t.old_name, t.old_date, t.old_time);
    add_file_row(v, "New", t.new_name, t.new_date, t.new_time);
    v.head += "</table>\n";
    // The first lines can differ, for example in the configuration's date and time. They are shown
    // as a change row even though the tally does not count them.
    if (t.first_lines != nullptr) add_change(v, *t.first_lines);
}

void page_realign(void *context) { add_gap(view_of(context)); }

void page_headings(void *context, const kds::delta_line *lines, unsigned count) {
    html_view &v = view_of(context);
    add_gap(v);
    for (unsigned i = 0; i < count; ++i) add_row(v, "heading", "", lines[i], {}, plain_markup, false);
}

// A row before the first difference of each group with its section's number and title,
// which the contents link to.
void page_group(void *context, const kds::delta_group &group) {
    // Groups are numbered from 1 by the pre-increment: the first group gets id "g1", the second
    // "g2". One label is built and used for both the group row and its contents link.
    html_view &v = view_of(context);
    std::string id = "g";
    id += std::to_string(++v.groups);
    std::string label;
    append_group_label(label, group, charset::utf8, true);
    v.rows += "<tr class=\"group\" id=\"" + id + "\"><th colspan=\"2\">" + label + "</th></tr>\n";
    v.contents += "<li><a href=\"#" + id + "\">" + label + "</a></li>\n";
}

void page_lost(void *context, kds::delta_line line) {
    html_view &v = view_of(context);
    add_row(v, "lost", "-", line, {}, plain_markup, true);
}

void page_new(void *context, kds::delta_line line) {
    html_view &v = view_of(context);
    add_row(v, "new", "+", line, {}, plain_markup, false);
}

void page_changed(void *context, const kds::delta_change &change) { add_change(view_of(context), change); }

}  // namespace

// The section member is left unset, so this view takes no section events.
kds::delta_sink html_sink(html_view &v) {
    return {.context = &v,
            .title = page_top,
            .realign = page_realign,
            .headings = page_headings,
            .lost_line = page_lost,
            .new_line = page_new,
            .changed_line = page_changed,
            .group = page_group};
}

// The summary line appears twice, after the file table and after the delta table. The contents
// list is left out when no group event arrived.
std::string html_page(const html_view &v, const delta_tally &tally) {
    const std::string summary = "<p class=\"summary\">" + summary_line(tally) + "</p>\n";
    std::string page = html_page_start;
    page += "<title>Delta: " + v.page_title + "</title>\n";
    page += page_style;
    page += "</head>\n<body>\n";
    page += v.head;
    page += summary;
    if (!v.contents.empty()) page += "<nav class=\"contents\">\n<h2>Contents</h2>\n<ul>\n" + v.contents + "</ul>\n</nav>\n";
    page += "<table class=\"delta\">\n";
    page += v.rows;
    page += "</table>\n";
    page += summary;
    page += page_end;
    return page;
}

// The view is held by the state, so the sink's context stays valid until finish_html_view reads it
// back with record.
bool make_html_view(view_state &s, kds::delta_sink &sink) {
    html_view &v = s.make(html_view{});
    v.old_image = static_cast<const accs_image *>(s.old_db);
    v.new_image = static_cast<const accs_image *>(s.db);
    sink = html_sink(v);
    return true;
}

// When the comparison was not whole, nothing is written and the result is false.
bool finish_html_view(view_state &s, bool compared) {
    return compared && write_whole(s.out, html_page(s.record<html_view>(), *s.tally));
}

}  // namespace kds_cli
