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

TEST(HtmlView, PageHasTheTitleFilesAndSummaryAndNothingFromOutside) {
    kds_cli::html_view v{};
    const kds::delta_sink page_sink = kds_cli::html_sink(v);
    kds_cli::delta_tally tally;
    kds_cli::tallied_sink counted{&tally, &page_sink};
    kds::delta_sink s = kds_cli::tally_sink(counted);
    title_of t("Delta <old> -> B\xFC" "ro", "<old>.kds", "B\xC3\xBCro.kds", "\r\nTime  9:30\r\n", "\r\nTime  9:31\r\n");
    s.title(s.context, t.title);
    s.lost_line(s.context, line_of("25  x\r\n"));
    std::string page = kds_cli::html_page(v, tally);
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
    for (const char *outside : {"<script", "<link", "src=", "href=", "url(", "@import", "http:", "https:"})
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
}

}  // namespace
