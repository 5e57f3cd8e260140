// The HTML page of the delta: its rows for each event, escaped and converted texts, the
// title and summary, and a page that needs nothing from outside.
#include <gtest/gtest.h>

#include "delta_views.h"
#include "view_events.h"

namespace {

using kds_test::change_of;
using kds_test::line_of;
using kds_test::title_of;

std::string row(const std::string &row_class, const std::string &mark, const std::string &text) {
    return "<tr class=\"" + row_class + "\"><td class=\"mark\">" + mark + "</td><td class=\"text\">" + text +
           "</td></tr>\n";
}
const std::string gap = "<tr class=\"gap\"><td colspan=\"2\"></td></tr>\n";

// A page whose events are counted as the tool counts them, for its summary line.
struct counted_page {
    kds_cli::html_view v{};
    const kds::delta_sink page_sink = kds_cli::html_sink(v);
    kds_cli::delta_tally tally;
    kds_cli::tallied_sink counted{&tally, &page_sink};
    const kds::delta_sink sink = kds_cli::tally_sink(counted);
};

TEST(HtmlView, RowsOfEachEvent) {
    kds_cli::html_view v{};
    kds::delta_sink s = kds_cli::html_sink(v);
    s.realign(s.context);
    std::string h1 = "Number Name\r\n", h2 = "       [1412]\r\n\r\n";
    kds::delta_line headings[] = {line_of(h1), line_of(h2)};
    s.headings(s.context, headings, 2);
    s.lost_line(s.context, line_of("25     <script>alert(1)</script>\r\n"));
    s.new_line(s.context, line_of("26     Caf\xE9 & Bar\r\n"));
    change_of c("24     Meeting room  \r\n", "24     Board room  \r\n");
    s.changed_line(s.context, c.change);
    change_of blank("Caption  5\r\n", "\r\n");
    s.changed_line(s.context, blank.change);
    change_of went_blank("Caption  a  b  c\r\n", "Caption  a     c\r\n");
    s.changed_line(s.context, went_blank.change);
    EXPECT_EQ(v.rows, gap + gap + row("heading", "", "Number Name") + row("heading", "", "       [1412]\n") +
                          row("lost", "-", "25     &lt;script&gt;alert(1)&lt;/script&gt;") +
                          row("new", "+", "26     Caf\xC3\xA9 &amp; Bar") +
                          row("changed old", "-", "24     <del>Meeting room</del>  ") +
                          row("changed new", "+", "24     <ins>Board room</ins>  ") +
                          row("changed old", "-", "<del>Caption</del>  <del>5</del>") + row("changed new", "+", "") +
                          row("changed old", "-", "Caption  a  <del>b</del>  c") +
                          row("changed new", "+", "Caption  a     c"));
}

// Each group opens with a row of its section's number and title, which the contents
// link to by the row's id.
TEST(HtmlView, GroupRowsAndTheContentsThatLinkToThem) {
    counted_page p;
    kds_cli::html_view &v = p.v;
    const kds::delta_sink &s = p.sink;
    title_of t("Delta", "old.kds", "new.kds");
    s.title(s.context, t.title);
    s.group(s.context, {kds::no_group, line_of("")});
    s.new_line(s.context, line_of("x\r\n"));
    const std::string heading = "Name <&>\r\n", title = "Name <&>";
    kds::delta_group g{40, line_of(heading)};
    g.section = {12, reinterpret_cast<const uint8_t *>(title.data()), static_cast<unsigned>(title.size())};
    s.group(s.context, g);
    s.lost_line(s.context, line_of("25  y\r\n"));
    const std::string page = kds_cli::html_page(v, p.tally);
    EXPECT_NE(page.find("<nav class=\"contents\">\n<h2>Contents</h2>\n<ul>\n"
                        "<li><a href=\"#g1\">(no heading)</a></li>\n"
                        "<li><a href=\"#g2\">12. Name &lt;&amp;&gt;</a></li>\n</ul>\n</nav>\n<table class=\"delta\">"),
              std::string::npos)
        << page;
    EXPECT_EQ(v.rows, "<tr class=\"group\" id=\"g1\"><th colspan=\"2\">(no heading)</th></tr>\n" + row("new", "+", "x") +
                          "<tr class=\"group\" id=\"g2\"><th colspan=\"2\">12. Name &lt;&amp;&gt;</th></tr>\n" +
                          row("lost", "-", "25  y"));
}

// A value of a lost, new or changed line names its record on hover, its padding left
// out; the marks of a change stand inside the value, and a mark over two values is
// cut at the values' bounds.
TEST(HtmlView, ValuesNameTheirRecordsAroundTheMarks) {
    const std::string old_text = "24     Meeting room  x\r\n", new_text = "24     Board room    x\r\n";
    kds::line_records records{};
    records.cell_count = 3;
    records.cells[0] = {0, 7, {56, 3, 0xFFFF}, {kds::no_table, 0, 0}, true, false};
    records.cells[1] = {7, 14, {55, 3, 0xFFFF}, {460, 3, 0xFFFF}, true, false};
    records.cells[2] = {21, 1, {57, 3, 7}, {kds::no_table, 0, 0}, false, false};
    change_of c(old_text, new_text);
    c.change.old_line.records = &records;
    c.change.new_line.records = &records;
    kds_cli::html_view v{};
    kds::delta_sink s = kds_cli::html_sink(v);
    s.changed_line(s.context, c.change);
    std::string heading = "Number Name\r\n";
    kds::delta_line headings[] = {line_of(heading)};
    s.headings(s.context, headings, 1);  // a heading kept as context has no records
    const std::string number = "<span class=\"v\" title=\"table 56, record 3\">24</span>     ";
    const std::string name = "<span class=\"v\" title=\"table 55, record 3 (through table 460, record 3)\">";
    const std::string absent = "<span class=\"v absent\" title=\"table 57, record 3, 7; no record\">x</span>";
    EXPECT_EQ(v.rows, row("changed old", "-", number + name + "<del>Meeting room</del></span>  " + absent) +
                          row("changed new", "+", number + name + "<ins>Board room</ins></span>    " + absent) + gap +
                          row("heading", "", "Number Name"));
    // A mark that runs over two values is cut where the first one ends.
    records.cells[1].length = 3;  // "Mee" alone is the second value
    kds_cli::html_view cut{};
    kds::delta_sink cs = kds_cli::html_sink(cut);
    cs.changed_line(cs.context, c.change);
    EXPECT_NE(cut.rows.find("title=\"table 55, record 3 (through table 460, record 3)\"><del>Mee</del></span>"
                            "<del>ting room</del>  "),
              std::string::npos)
        << cut.rows;
}

TEST(HtmlView, PageHasTheTitleFilesAndSummaryAndNothingFromOutside) {
    counted_page p;
    kds_cli::html_view &v = p.v;
    const kds::delta_sink &s = p.sink;
    title_of t("Delta <old> -> B\xFC" "ro", "<old>.kds", "B\xC3\xBCro.kds", "\r\nTime  9:30\r\n", "\r\nTime  9:31\r\n");
    s.title(s.context, t.title);
    s.lost_line(s.context, line_of("25  x\r\n"));
    std::string page = kds_cli::html_page(v, p.tally);
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">", 0), 0u) << page;
    for (const char *part : {
             "<title>Delta: &lt;old&gt;.kds \xE2\x86\x92 B\xC3\xBCro.kds</title>",
             "<h1>Delta &lt;old&gt; -&gt; B\xC3\xBCro</h1>",
             "<tr><th>Old</th><td class=\"name\">&lt;old&gt;.kds</td><td class=\"date\">5.03.2026 9:07</td></tr>",
             "<tr><th>New</th><td class=\"name\">B\xC3\xBCro.kds</td><td class=\"date\">24.12.2025 18:30</td></tr>",
             // The first lines (the date and time of the configuration) are no difference.
             "</table>\n<p class=\"summary\">1 group, 1 lost, 0 new, 0 changed</p>\n<table class=\"delta\">",
             "<td class=\"text\">\nTime  <del>9:30</del></td>",  // the first lines, as a change
         })
        EXPECT_NE(page.find(part), std::string::npos) << part << "\n" << page;
    EXPECT_TRUE(page.ends_with("</table>\n<p class=\"summary\">1 group, 1 lost, 0 new, 0 changed</p>\n</body>\n</html>\n"))
        << page;
    for (const char *outside : {"<script", "<link", "src=", "url(", "@import", "http:", "https:"})
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    // Links lead only into the page.
    for (std::size_t at = page.find("href="); at != std::string::npos; at = page.find("href=", at + 1))
        EXPECT_EQ(page.compare(at, 7, "href=\"#"), 0) << page.substr(at, 20);
}

}  // namespace
