// Whole reports of the sample images against the golden files in tests/golden, which a
// reader can open (scripts/update_golden.sh writes them anew after an intended change).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "accs_image.h"
#include "kdsprint.h"
#include "file_text.h"

namespace {

using kds_test::read_file;

// The title line of a delta report names the dates of the image files, which belong to
// the checkout, not to the report: it is left out of the comparison.
std::string without_title(const std::string &delta) {
    auto start = delta.find("\r\n");
    auto end = delta.find("\r\n", start + 2);
    if (start == std::string::npos || end == std::string::npos) return delta;
    return delta.substr(0, start + 2) + "<title>" + delta.substr(end);
}

class Golden : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(chdir(KDS_SOURCE_DIR), 0); }

    accs_image *load(const std::string &path) {
        char err[256];
        accs_image *img = accs_load_image(path.c_str(), err, sizeof err);
        EXPECT_NE(img, nullptr) << err;
        return img;
    }
    std::string out(const std::string &name) { return testing::TempDir() + "golden_" + name; }
};

TEST_F(Golden, ReportsOfTheSamples) {
    for (const char *name :
         {"empty", "office", "office-changed", "showcase", "showcase-changed", "showcase-02", "template"}) {
        accs_image *img = load(std::string("samples/") + name + ".kds");
        ASSERT_EQ(PrintKDS(0, img, out("full").c_str()), 1);
        EXPECT_EQ(read_file(out("full")), read_file(std::string("tests/golden/") + name + ".report.txt")) << name;
        ASSERT_EQ(PrintKDS(1, img, out("short").c_str()), 1);
        EXPECT_EQ(read_file(out("short")), read_file(std::string("tests/golden/") + name + ".short.txt")) << name;
        accs_free_image(img);
    }
}

TEST_F(Golden, DeltaReportsOfTheSamples) {
    struct delta_case {
        int mode;
        std::string old_name;
        std::string new_name;
        std::string golden;
    };
    std::vector<delta_case> cases = {
        {0, "samples/empty.kds", "samples/office.kds", "tests/golden/empty-office.delta.txt"},
        {0, "samples/office.kds", "samples/office-changed.kds", "tests/golden/office-changed.delta.txt"},
        {0, "samples/showcase.kds", "samples/showcase-changed.kds", "tests/golden/showcase-changed.delta.txt"},
        {1, "samples/showcase.kds", "samples/showcase-changed.kds", "tests/golden/showcase-changed.short-delta.txt"},
    };
    // The showcase images of further values, each against the one before it.
    for (int k = 3; k <= 15; ++k) {
        char previous[40], image[40], golden[48];
        std::snprintf(previous, sizeof previous, "samples/showcase-%02d.kds", k - 1);
        std::snprintf(image, sizeof image, "samples/showcase-%02d.kds", k);
        std::snprintf(golden, sizeof golden, "tests/golden/showcase-%02d.delta.txt", k);
        cases.push_back({0, previous, image, golden});
    }
    for (const delta_case &c : cases) {
        accs_image *old_img = load(c.old_name), *new_img = load(c.new_name);
        ASSERT_EQ(PrintDeltaKDS(c.mode, old_img, new_img, c.old_name.c_str(), c.new_name.c_str(), out("delta").c_str()), 1);
        EXPECT_EQ(without_title(read_file(out("delta"))), without_title(read_file(c.golden))) << c.golden;
        accs_free_image(old_img);
        accs_free_image(new_img);
    }
}

}  // namespace

namespace {

// Every sample and fuzz seed image against itself gives the title block only, and
// against an empty installation a delta report in both directions.
TEST_F(Golden, DeltaOfEveryImageAgainstItselfAndAnEmptyImage) {
    accs_image *empty = load("samples/empty.kds");
    for (const char *name : {"samples/office.kds", "samples/office-changed.kds", "samples/empty.kds",
                             "samples/showcase.kds", "samples/showcase-02.kds", "fuzz/corpus/small.kds",
                             "fuzz/corpus/wide.kds"}) {
        accs_image *img = load(name);
        ASSERT_EQ(PrintDeltaKDS(0, img, img, name, name, out("self").c_str()), 1) << name;
        std::string self = read_file(out("self"));
        EXPECT_EQ(without_title(self), "\r\n<title>\r\n\r\n") << name;
        EXPECT_EQ(PrintDeltaKDS(0, empty, img, "samples/empty.kds", name, out("grown").c_str()), 1) << name;
        EXPECT_EQ(PrintDeltaKDS(1, img, empty, name, "samples/empty.kds", out("shrunk").c_str()), 1) << name;
        accs_free_image(img);
    }
    accs_free_image(empty);
}

}  // namespace

namespace {

// A trunk line without a line type keeps the line type column blank: its name stays
// under "Name", not under "Line type".
TEST_F(Golden, MissingValueLeavesItsColumnBlank) {
    static const char text[] = R"(kds-image 1
rec 10 0 - w 1
rec 45 0 - w 1
rec 103 0 - chars "Telekom"
rec 103 1 - chars "Vodafone"
)";
    char err[256] = "";
    accs_image *img = accs_parse_image(text, sizeof text - 1, "trunk lines", err, sizeof err);
    ASSERT_NE(img, nullptr) << err;
    ASSERT_EQ(PrintKDS(0, img, out("trunk_lines").c_str()), 1);
    accs_free_image(img);
    const std::string expected =
        "No.  Group number        Line type           Name                \r\n"
        "     [1713]              [1714]              [1715]\r\n"
        "\r\n"
        "01                       digital             Telekom             \r\n"
        "02                                           Vodafone            \r\n"
        "03                                           ------------------- \r\n";
    const std::string report = read_file(out("trunk_lines"));
    const std::size_t at = report.find("No.  Group number");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(report.substr(at, expected.size()), expected);
}

// The template names, for each block, the section of the report that shows it as
// `Section N, "TITLE"`: each is a section of the report reference.
TEST(Template, NamesSectionsOfTheReportReference) {
    const std::string reference = kds_test::read_file(KDS_SOURCE_DIR "/docs/report-reference.md");
    const std::string text = kds_test::read_file(KDS_SOURCE_DIR "/samples/template.kds");
    const std::regex section(R"re(Section (\d+), "([^"]+)")re");
    int named = 0;
    for (auto m = std::sregex_iterator(text.begin(), text.end(), section); m != std::sregex_iterator(); ++m, ++named)
        EXPECT_NE(reference.find("\n### " + (*m)[1].str() + ". " + (*m)[2].str() + "\n"), std::string::npos)
            << (*m)[0];
    EXPECT_GE(named, 8);
}

}  // namespace
