// Whole reports of the sample images against the golden files in tests/golden, which a
// reader can open (scripts/update_golden.sh writes them anew after an intended change).
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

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
    for (const char *name : {"empty", "office", "office-changed"}) {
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
        const char *old_name;
        const char *new_name;
        const char *golden;
    };
    const delta_case cases[] = {
        {"samples/empty.kds", "samples/office.kds", "tests/golden/empty-office.delta.txt"},
        {"samples/office.kds", "samples/office-changed.kds", "tests/golden/office-changed.delta.txt"},
    };
    for (const delta_case &c : cases) {
        accs_image *old_img = load(c.old_name), *new_img = load(c.new_name);
        ASSERT_EQ(PrintDeltaKDS(0, old_img, new_img, c.old_name, c.new_name, out("delta").c_str()), 1);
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
                             "fuzz/corpus/small.kds", "fuzz/corpus/wide.kds"}) {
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
