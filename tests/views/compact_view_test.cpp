// The compact report (report --compact): the list rows that show no value are left out,
// each run of them one line, a section without values its headings and one line, runs
// of empty lines one; and every value that the report shows is in it with its text, in
// the report's order, for every sample.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "accs_image.h"
#include "api/report_entries.h"
#include "command_run.h"
#include "scratch_dir.h"
#include "text_output.h"

namespace {

namespace fs = std::filesystem;

using kds_test::run_command;

std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Four stations; station 10 with a name, 12 and 13 with a terminal type, 11 in a pickup
// group; nothing else.
const char small_image[] = R"(kds-image 1
rec 10 0 - w 1
rec 56 0 - digits "10"
rec 56 1 - digits "11"
rec 56 2 - digits "12"
rec 56 3 - digits "13"
rec 55 0 - chars "Reception"
rec 171 0 - w 6
rec 171 2 - w 7
rec 171 3 - w 2
rec 124 1 - w 0
)";

TEST(CompactReport, RowsWithoutValuesBecomeOneLine) {
    kds_test::scratch_dir dir;
    std::ofstream(dir / "small.kds", std::ios::binary) << small_image;
    const kds_test::command_result r = run_command(std::string(KDS_CLI) + " report --short --compact " + dir / "small.kds");
    ASSERT_EQ(r.status, 0) << r.output;
    struct excerpt {
        const char *what;
        const char *text;
    };
    const excerpt excerpts[] = {
        // A section without values keeps the line its title comes from.
        {"first section", "\nDate/Time:\nno values\n\nNo.  Licence codes\n     [114]\nrows 01\u201308: no values\n\n"},
        // Stations 11 (a call number, no value: its label does not count), and 14 to 124
        // (no call number either); the hyphens of a missing value count as no value.
        {"station list",
         "       [1411]              [1412]           [1413]\n\n"
         "10     system phone        Reception\n"
         "row 02: no values\n"
         "12     cordless\n"
         "13     standard\n"
         "rows 05\u2013124: no values\n\n"},
        {"one station of a list", "       [1418]\n\n11     Group 01\n\n"},
        {"hyphens of no record", "    [1911]                   [1912]\nrows 01\u201310: no values\n"},
    };
    for (const excerpt &e : excerpts) EXPECT_NE(r.output.find(e.text), std::string::npos) << e.what << ":\n" << r.output;
    EXPECT_EQ(r.output.find("\n\n\n"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find('\r'), std::string::npos);

    // The same image's full report: far more lines, the same stations.
    const kds_test::command_result full = run_command(std::string(KDS_CLI) + " report --utf8 " + dir / "small.kds");
    EXPECT_GT(lines_of(full.output).size(), 10 * lines_of(r.output).size());
}

TEST(CompactReport, IsAViewOfTheReportAlone) {
    const std::string image = KDS_SOURCE_DIR "/samples/office.kds";
    const std::string compact = std::string(KDS_CLI) + " report --compact " + image;
    for (const char *other : {"--html", "--json"}) {
        const kds_test::command_result r = run_command(compact + " " + other);
        EXPECT_EQ(r.status, 2) << other;
        EXPECT_NE(r.output.find("exclude each other"), std::string::npos) << r.output;
    }
    const kds_test::command_result delta = run_command(std::string(KDS_CLI) + " delta --compact " + image + " " + image);
    EXPECT_EQ(delta.status, 2);
    EXPECT_NE(delta.output.find("--compact does not apply to delta"), std::string::npos) << delta.output;
    // Its text is UTF-8 whatever --utf8 and --raw say, as for the other views.
    const std::string text = run_command(compact).output;
    EXPECT_EQ(run_command(compact + " --utf8").output, text);
    EXPECT_EQ(run_command(compact + " --raw").output, text);
}

// ---- Every value of every sample -------------------------------------------------------

// A line of the report as the library gave it: its rows and its value cells in UTF-8.
struct recorded_cell {
    std::string text;
    bool present;
    bool label;
};
struct recorded_line {
    uint16_t element;
    uint16_t repeat;
    std::vector<std::string> rows;
    std::vector<recorded_cell> cells;
};

std::string utf8(const uint8_t *p, std::size_t n) {
    std::string text;
    kds_cli::append_utf8_lines(text, p, n);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

bool record_line(void *context, const kds::report_line &l) {
    recorded_line line{l.element, l.repeat, {}, {}};
    std::string text;
    kds_cli::append_utf8_lines(text, l.text, l.length);
    line.rows = lines_of(text);
    for (unsigned i = 0; i < l.records->cell_count; ++i) {
        const kds::value_cell &c = l.records->cells[i];
        line.cells.push_back({utf8(l.text + c.start, c.length), c.present, c.label});
    }
    static_cast<std::vector<recorded_line> *>(context)->push_back(std::move(line));
    return true;
}

TEST(CompactReport, HoldsEveryValueOfEverySample) {
    unsigned samples = 0, values = 0;
    for (const fs::directory_entry &f : fs::directory_iterator(KDS_SOURCE_DIR "/samples")) {
        if (f.path().extension() != ".kds") continue;
        ++samples;
        char err[256];
        accs_image *image = accs_load_image(f.path().c_str(), err, sizeof err);
        ASSERT_NE(image, nullptr) << err;
        for (int mode : {0, 1}) {
            const std::string name = f.path().filename().string() + (mode == 1 ? " (short)" : "");
            std::vector<recorded_line> report;
            ASSERT_EQ(kds::print_report_to_sink(mode, image, kds::report_sink{&report, record_line}), 1) << name;
            const kds_test::command_result compact = run_command(std::string(KDS_CLI) + " report --compact " +
                                                                 (mode == 1 ? "--short " : "") + f.path().string());
            ASSERT_EQ(compact.status, 0) << name << compact.output;
            const std::vector<std::string> lines = lines_of(compact.output);
            if (f.path().filename() == "office.kds" && mode == 0) {
                EXPECT_LE(lines.size(), 1200u);
            }
            EXPECT_EQ(compact.output.find("\n\n\n"), std::string::npos) << name;

            // Each line with a value: its rows in the compact text after those of the line
            // before, and each value's text on them.
            std::size_t next = 0;
            for (const recorded_line &l : report) {
                bool shows = false;
                for (const recorded_cell &c : l.cells) shows = shows || (c.present && !c.label);
                if (!shows) continue;
                std::string shown;
                for (const std::string &row : l.rows) {
                    if (row.empty()) continue;
                    std::size_t at = next;
                    while (at < lines.size() && lines[at] != row) ++at;
                    if (at == lines.size()) {
                        ADD_FAILURE() << name << ": element " << l.element << " repeat " << l.repeat
                                      << " is not in its place: " << row;
                        break;
                    }
                    shown += lines[at] + "\n";
                    next = at + 1;
                }
                for (const recorded_cell &c : l.cells) {
                    if (!c.present || c.label) continue;
                    ++values;
                    EXPECT_NE(shown.find(c.text), std::string::npos)
                        << name << ": element " << l.element << " repeat " << l.repeat << " lacks " << c.text;
                }
            }
        }
        accs_free_image(image);
    }
    EXPECT_GE(samples, 19u);
    EXPECT_GT(values, 3000u);
}

}  // namespace
