// The report's HTML page as the tool writes it: each value names its record, list rows
// without values are folded as in the compact report, row for row and section by section,
// names from the image are text; and in headless
// Chromium (where it can be had) the page renders, every contents link has its section,
// and following a link brings its section to the top. The screenshot stays in the build
// folder, for a person to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "command_run.h"
#include "file_text.h"
#include "headless_chromium.h"
#include "scratch_dir.h"

namespace {

using kds_test::read_file;
using kds_test::run_command;

using kds_test::find_chromium;
using kds_test::occurrences;

// The showcase with station index 1 named like a script, and its page.
struct showcase_page {
    kds_test::scratch_dir dir;
    std::string page;
    std::string text;

    showcase_page() {
        std::string image = read_file(KDS_SOURCE_DIR "/samples/showcase.kds");
        const std::string name = "rec 55 1 - chars \"Front office\"";
        const std::size_t at = image.find(name);
        if (at == std::string::npos) return;
        image.replace(at, name.size(), "rec 55 1 - chars \"<script>alert(1)</script>\"");
        std::ofstream(dir / "showcase.kds", std::ios::binary) << image;
        page = dir / "report.html";
        kds_test::command_result r =
            run_command(std::string(KDS_CLI) + " report " + dir / "showcase.kds" + " --html -o " + page);
        if (r.status == 0) text = read_file(page);
    }
};

TEST(ReportPage, ValuesNameTheirRecordsAndEmptyRowsFold) {
    showcase_page p;
    ASSERT_FALSE(p.text.empty());
    EXPECT_EQ(p.text.rfind("<!DOCTYPE html>", 0), 0u);
    // A value, its record and the place of the image that wrote it; a call number and the
    // record it was reached through; a value of a record that does not exist.
    const std::string file = p.dir / "showcase.kds";
    EXPECT_NE(p.text.find("<span class=\"v\" title=\"table 55, record 0; " + file + ":162\">Reception</span>"),
              std::string::npos);
    EXPECT_NE(p.text.find("title=\"table 56, record 1 (through table 460, record 0); " + file + ":51\">101</span>"),
              std::string::npos);
    EXPECT_NE(p.text.find("<span class=\"v absent\" title=\"table 57, record 0, 7 (through table 78, record 0); no "
                          "record\">--</span>"),
              std::string::npos);
    // The station indexes 30 to 123 of element 16 have no records: one row.
    EXPECT_NE(p.text.find("<tr class=\"fold\"><td>rows 31\u2013124: no values</td></tr>"), std::string::npos);
    // A single row without records stays a row.
    EXPECT_TRUE(std::regex_search(p.text, std::regex("<tr><td>03   </td></tr>\n<tr><td>04   <span")));
    // The name is text.
    EXPECT_NE(p.text.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_EQ(p.text.find("<script"), std::string::npos);
    // A contents entry and a section for every section of the full report.
    EXPECT_EQ(occurrences(p.text, "<li><a href=\"#s"), 103u);
    EXPECT_EQ(occurrences(p.text, "<section id=\"s"), 103u);

    kds_test::command_result short_page =
        run_command(std::string(KDS_CLI) + " report " + p.dir / "showcase.kds" + " --short --html");
    EXPECT_EQ(short_page.status, 0);
    EXPECT_LT(occurrences(short_page.output, "<section id=\"s"), 103u);
    EXPECT_EQ(occurrences(short_page.output, "<section id=\"s"), occurrences(short_page.output, "<li><a href=\"#s"));
}

// The text of a row of the page: its markup taken out, its characters unescaped, the
// blanks at its end left off, as the compact report writes its lines.
std::string row_text(const std::string &cell) {
    std::string text;
    for (std::size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] == '<') {
            i = cell.find('>', i);
            continue;
        }
        bool entity = false;
        for (auto [name, c] : {std::pair<const char *, char>{"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'},
                               {"&#39;", '\''}, {"&amp;", '&'}})
            if (cell.compare(i, std::strlen(name), name) == 0) {
                text += c;
                i += std::strlen(name) - 1;
                entity = true;
                break;
            }
        if (!entity) text += cell[i];
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    return text;
}

// The rows of each section of a page, by section number, in order.
std::vector<std::pair<std::string, std::vector<std::string>>> page_sections(const std::string &page) {
    std::vector<std::pair<std::string, std::vector<std::string>>> sections;
    for (std::size_t at = page.find("<section id=\"s"); at != std::string::npos;
         at = page.find("<section id=\"s", at + 1)) {
        const std::size_t end = page.find("</section>", at);
        sections.push_back({page.substr(at + 14, page.find('"', at + 14) - at - 14), {}});
        for (std::size_t r = page.find("<tr", at); r < end; r = page.find("<tr", r + 1)) {
            const std::size_t open = page.find("<td>", r) + 4;
            sections.back().second.push_back(row_text(page.substr(open, page.find("</td></tr>", open) - open)));
        }
    }
    return sections;
}

TEST(ReportPage, EachSectionHasTheRowsOfTheCompactReport) {
    namespace fs = std::filesystem;
    unsigned samples = 0;
    for (const fs::directory_entry &f : fs::directory_iterator(KDS_SOURCE_DIR "/samples")) {
        if (f.path().extension() != ".kds") continue;
        ++samples;
        for (const char *form : {"", "--short "}) {
            const std::string name = f.path().filename().string() + " " + form;
            const std::string command = std::string(KDS_CLI) + " report " + form + f.path().string();
            const kds_test::command_result page = run_command(command + " --html");
            const kds_test::command_result compact = run_command(command + " --compact");
            ASSERT_EQ(page.status, 0) << name;
            ASSERT_EQ(compact.status, 0) << name;
            std::vector<std::string> lines;
            std::istringstream in(compact.output);
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            // Each section's rows are the next lines of the compact report.
            std::size_t next = 0;
            for (const auto &[number, rows] : page_sections(page.output)) {
                const std::size_t count = std::min(rows.size(), lines.size() - next);
                EXPECT_EQ(count, rows.size()) << name << "section " << number << ": more rows than lines";
                EXPECT_EQ(rows, std::vector<std::string>(lines.begin() + static_cast<long>(next),
                                                         lines.begin() + static_cast<long>(next + count)))
                    << name << "section " << number;
                next += count;
            }
            EXPECT_EQ(next, lines.size()) << name << ": lines after the last section's rows";
        }
    }
    EXPECT_GE(samples, 19u);
}

TEST(ReportPageInBrowser, ContentsLeadToTheirSections) {
    const std::string browser = find_chromium();
    if (browser.empty()) GTEST_SKIP() << "Chromium is not installed (Debian package chromium): the page is not rendered";
    showcase_page p;
    ASSERT_FALSE(p.text.empty());
    auto chromium = [&](const std::string &action, const std::string &page, const std::string &out) {
        kds_test::scratch_dir profile;
        return kds_test::run_chromium(browser, profile.path(), action, page, out);
    };

    // Every contents link names a section of the page, whose heading is the link's text.
    ASSERT_EQ(chromium("--dump-dom", p.page, p.dir / "dom.html").status, 0);
    const std::string dom = read_file(p.dir / "dom.html");
    const std::regex link("<li><a href=\"#(s[0-9]+)\">([^<]*)</a></li>");
    unsigned links = 0;
    for (std::sregex_iterator it(dom.begin(), dom.end(), link), end; it != end; ++it, ++links)
        EXPECT_EQ(occurrences(dom, "<section id=\"" + (*it)[1].str() + "\">\n<h2>" + (*it)[2].str() + "</h2>"), 1u)
            << (*it)[0];
    EXPECT_EQ(links, 103u);
    EXPECT_EQ(dom.find("<script"), std::string::npos);

    // A copy of the page follows the link of section 77 and notes the section at the top.
    std::string page = p.text;
    page.replace(page.rfind("</body>"), 7,
                 "<script>document.querySelector('a[href=\"#s77\"]').click();"
                 "addEventListener('load', () => { const s = document.elementFromPoint(40, 5).closest('section');"
                 "document.body.setAttribute('data-top', s ? s.id : 'none'); });</script></body>");
    std::ofstream(p.dir / "follow.html", std::ios::binary) << page;
    ASSERT_EQ(chromium("--window-size=1100,700 --dump-dom", p.dir / "follow.html", p.dir / "followed.html").status,
              0);
    EXPECT_NE(read_file(p.dir / "followed.html").find("<body data-top=\"s77\">"), std::string::npos);

    const std::string shot = std::string(KDS_VIEW_OUTPUT_DIR) + "/report-page.png";
    std::remove(shot.c_str());
    kds_test::command_result taken = chromium("--window-size=1200,1400 --screenshot=" + shot, p.page, p.dir / "log");
    ASSERT_EQ(taken.status, 0) << taken.output;
    const std::string png = read_file(shot);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_GT(png.size(), 20000u) << "a nearly empty screenshot";
}

}  // namespace

namespace {

// The delta page names each value's record and the place of its own side's image file.
TEST(DeltaPage, ValuesNameTheirRecordsAndPlaces) {
    const std::string samples = KDS_SOURCE_DIR "/samples/";
    kds_test::command_result r = run_command("cd " + samples + " && " + std::string(KDS_CLI) +
                                             " delta --html office.kds office-changed.kds");
    ASSERT_EQ(r.status, 0) << r.output;
    // A changed name: the old value at the old file's line, the new at the new file's,
    // each around its marked word.
    EXPECT_NE(r.output.find("<span class=\"v\" title=\"table 55, record 3; office.kds:117\"><del>Meeting room</del>"
                            "</span>"),
              std::string::npos);
    EXPECT_NE(r.output.find("<span class=\"v\" title=\"table 55, record 3; office-changed.kds:119\"><ins>Board room"
                            "</ins></span>"),
              std::string::npos);
    // A new line's keyed entry.
    EXPECT_NE(r.output.find("<span class=\"v\" title=\"table 238, entry 3; office-changed.kds:293\">003 Courier</span>"),
              std::string::npos);
}

}  // namespace
