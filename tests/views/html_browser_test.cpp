// The HTML page of the sample pair, written by the tool and loaded in headless
// Chromium: the page renders, its DOM has the lost, new and changed rows of the
// comparison with the records of their values, a row and a contents link for every
// group, following a link brings its group to the top, and a station named like markup
// is text. Skipped where Chromium cannot be
// had. The screenshot stays in the build folder, for a person to look at.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

#include "accs_image.h"
#include "command_run.h"
#include "delta/delta_report.h"
#include "delta_tally.h"
#include "event_recorder.h"
#include "file_text.h"
#include "headless_chromium.h"

namespace {

using kds_test::find_chromium;
using kds_test::occurrences;

// A fresh folder under the test's temporary folder.
std::string fresh_dir(const std::string &tag) {
    std::string pattern = testing::TempDir() + "kds_" + tag + "_XXXXXX";
    return mkdtemp(pattern.data()) != nullptr ? pattern : "";
}

// Run Chromium on a page with the given action (--dump-dom, --screenshot=...), standard
// output to `out`; a fresh profile each time.
kds_test::command_result chromium(const std::string &browser, const std::string &action, const std::string &page,
                                  const std::string &out) {
    return kds_test::run_chromium(browser, fresh_dir("chromium_profile"), action, page, out);
}

TEST(HtmlPageInBrowser, SamplePairRendersWithItsRowsAndEscapedNames) {
    std::string browser = find_chromium();
    if (browser.empty()) GTEST_SKIP() << "Chromium is not installed (Debian package chromium): the page is not rendered";
    ASSERT_EQ(chdir(KDS_SOURCE_DIR), 0);
    std::string dir = fresh_dir("html_page");
    ASSERT_FALSE(dir.empty());

    // The changed sample with station 24 named like a script.
    std::string changed = kds_test::read_file("samples/office-changed.kds");
    const std::string board_room = "rec 55 3 - chars \"Board room\"";
    ASSERT_NE(changed.find(board_room), std::string::npos);
    changed.replace(changed.find(board_room), board_room.size(), "rec 55 3 - chars \"<script>alert(1)</script>\"");
    const std::string new_image = dir + "/office-script.kds", page = dir + "/delta.html";
    std::ofstream(new_image, std::ios::binary) << changed;

    kds_test::command_result tool =
        kds_test::run_command(std::string(KDS_CLI) + " delta samples/office.kds " + new_image + " --html -o " + page);
    ASSERT_EQ(tool.status, 0) << tool.output;

    // The rows the page should have: the events of the same comparison.
    char err[256];
    accs_image *old_img = accs_load_image("samples/office.kds", err, sizeof err);
    accs_image *new_img = accs_load_image(new_image.c_str(), err, sizeof err);
    ASSERT_NE(old_img, nullptr);
    ASSERT_NE(new_img, nullptr);
    kds_test::recording events;
    kds::run_state rs{};
    ASSERT_TRUE(kds::report_delta(rs, 0, old_img, new_img, "samples/office.kds", new_image.c_str(),
                                  kds_test::recorder(events)));
    accs_free_image(old_img);
    accs_free_image(new_img);
    const kds_test::event_counts counts = kds_test::count_events(events);
    const unsigned lost = counts.of[kds_test::recorded_event::lost];
    const unsigned added = counts.of[kds_test::recorded_event::added];
    const unsigned changed_lines = counts.of[kds_test::recorded_event::changed] + (events[0].flag ? 1 : 0);
    ASSERT_GT(lost, 0u);
    ASSERT_GT(added, 0u);
    ASSERT_GT(changed_lines, 0u);

    const std::string dom_file = dir + "/dom.html";
    kds_test::command_result dumped = chromium(browser, "--dump-dom", page, dom_file);
    ASSERT_EQ(dumped.status, 0) << dumped.output;
    const std::string dom = kds_test::read_file(dom_file);
    ASSERT_NE(dom.find("<table class=\"delta\">"), std::string::npos) << dom;
    EXPECT_EQ(occurrences(dom, "<tr class=\"lost\">"), lost);
    EXPECT_EQ(occurrences(dom, "<tr class=\"new\">"), added);
    EXPECT_EQ(occurrences(dom, "<tr class=\"changed old\">"), changed_lines);
    EXPECT_EQ(occurrences(dom, "<tr class=\"changed new\">"), changed_lines);
    // The summary line, at the top and at the end, counts the same comparison.
    kds_cli::delta_tally tally;
    kds_cli::tallied_sink counted{&tally, nullptr};
    kds_test::replay(events, kds_cli::tally_sink(counted));
    ASSERT_GT(tally.groups.size(), 1u);
    EXPECT_EQ(occurrences(dom, "<p class=\"summary\">" + kds_cli::summary_line(tally) + "</p>"), 2u) << dom;
    // The station name is text of the new row of its change, and no element of the page;
    // each value is a span that names its record.
    EXPECT_TRUE(std::regex_search(dom, std::regex("<tr class=\"changed new\"><td class=\"mark\">\\+</td><td "
                                                  "class=\"text\"><span class=\"v\" title=\"[^\"]*\">24</span> +"
                                                  "<span class=\"v\" title=\"[^\"]*\">standard</span> +"
                                                  "<span class=\"v\" title=\"table 55, record 3; [^\"]*:[0-9]+\">"
                                                  "<ins>&lt;script&gt;alert\\(1\\)&lt;/script&gt;</ins></span>")))
        << dom;
    EXPECT_EQ(dom.find("<script"), std::string::npos);

    // A group row before the first difference of every group, and a contents entry that
    // links to it by its id, with the same section number and title: as many as the
    // comparison gave groups.
    const std::regex link("<li><a href=\"#(g[0-9]+)\">([^<]*)</a></li>");
    unsigned links = 0;
    for (std::sregex_iterator it(dom.begin(), dom.end(), link), end; it != end; ++it, ++links)
        EXPECT_EQ(occurrences(dom, "<tr class=\"group\" id=\"" + (*it)[1].str() + "\"><th colspan=\"2\">" +
                                       (*it)[2].str() + "</th></tr>"),
                  1u)
            << (*it)[0];
    EXPECT_EQ(links, counts.of[kds_test::recorded_event::group]);
    EXPECT_EQ(occurrences(dom, "<tr class=\"group\""), links);
    // The heading that only the new report has stands under its own section.
    EXPECT_NE(dom.find("\">63. Trunk Polarity reversal</th></tr>"), std::string::npos) << dom;

    // A copy of the page follows the link of a group half way down and notes the row at
    // the top.
    std::string follow = kds_test::read_file(page);
    const std::string last = "g" + std::to_string(links / 2);
    follow.replace(follow.rfind("</body>"), 7,
                   "<script>document.querySelector('a[href=\"#" + last + "\"]').click();"
                   "addEventListener('load', () => { const r = document.elementFromPoint(60, 5).closest('tr');"
                   "document.body.setAttribute('data-top', r ? r.id : 'none'); });</script></body>");
    std::ofstream(dir + "/follow.html", std::ios::binary) << follow;
    ASSERT_EQ(chromium(browser, "--window-size=1100,700 --dump-dom", dir + "/follow.html", dir + "/followed.html").status,
              0);
    const std::string followed = kds_test::read_file(dir + "/followed.html");
    EXPECT_NE(followed.find("<body data-top=\"" + last + "\">"), std::string::npos) << followed.substr(0, 2000);

    const std::string shot = std::string(KDS_VIEW_OUTPUT_DIR) + "/delta-page.png";
    std::remove(shot.c_str());
    kds_test::command_result taken =
        chromium(browser, "--window-size=1200,1400 --screenshot=" + shot, page, dir + "/screenshot.log");
    ASSERT_EQ(taken.status, 0) << taken.output;
    const std::string png = kds_test::read_file(shot);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_GT(png.size(), 20000u) << "a nearly empty screenshot";
}

}  // namespace
