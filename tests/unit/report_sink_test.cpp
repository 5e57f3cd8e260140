// The report given line by line to a sink: the lines are the report file's bytes, each
// with its element and repeat; a sink that fails ends the run; the entries run under the
// lock of PrintKDS and PrintDeltaKDS; the delta report written into a caller's stream.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "accs_image.h"
#include "api/report_entries.h"
#include "file_text.h"
#include "kdsprint.h"
#include "run/print_plans.h"

namespace {

using kds_test::read_file;

std::string temp_path(const char *tag) { return testing::TempDir() + "kds_sink_" + tag; }

struct seen_line {
    uint16_t element;
    uint16_t repeat;
    std::string text;
};

// A sink that keeps every line, and ends the run after `stop_after` lines when set.
struct keeper {
    std::vector<seen_line> lines;
    std::size_t stop_after = SIZE_MAX;
};

bool keep(void *context, const kds::report_line &line) {
    auto &k = *static_cast<keeper *>(context);
    k.lines.push_back({line.element, line.repeat, std::string(reinterpret_cast<const char *>(line.text), line.length)});
    return k.lines.size() < k.stop_after;
}

class SinkOfShowcase : public testing::Test {
protected:
    void SetUp() override {
        char err[256];
        image = accs_load_image(KDS_SOURCE_DIR "/samples/showcase.kds", err, sizeof err);
        ASSERT_NE(image, nullptr) << err;
    }
    void TearDown() override { accs_free_image(image); }
    accs_image *image = nullptr;
};

TEST_F(SinkOfShowcase, LinesAreTheReportFileInPlanOrderWithTheirElementAndRepeat) {
    struct plan_case {
        int mode;
        const uint16_t *plan;
        std::size_t plan_length;
    };
    const plan_case cases[] = {
        {0, kds::full_plan.data(), kds::full_plan.size()},
        {1, kds::short_plan.data(), kds::short_plan.size()},
    };
    for (const plan_case &c : cases) {
        const std::string path = temp_path("report.txt");
        ASSERT_EQ(PrintKDS(c.mode, image, path.c_str()), 1);
        keeper k;
        ASSERT_TRUE(kds::print_report_to_sink(c.mode, image, {&k, keep}));
        ASSERT_FALSE(k.lines.empty());

        std::string joined;
        for (const seen_line &l : k.lines) {
            joined += l.text;
            ASSERT_GE(l.text.size(), 2u);
            EXPECT_EQ(l.text.substr(l.text.size() - 2), "\r\n") << l.element << " " << l.repeat;
        }
        EXPECT_EQ(joined, read_file(path)) << c.mode;

        // Element 0 first, behind the report's empty first line.
        EXPECT_EQ(k.lines[0].element, 0);
        EXPECT_EQ(k.lines[0].repeat, 0);
        EXPECT_EQ(k.lines[0].text.substr(0, 2), "\r\n");
        // The elements come in the order of the plan, repeats rising within an element.
        const uint16_t *entry = c.plan;
        const uint16_t *plan_end = c.plan + c.plan_length;
        for (std::size_t i = 1; i < k.lines.size(); ++i) {
            const seen_line &prev = k.lines[i - 1], &l = k.lines[i];
            if (l.element == prev.element && l.repeat > prev.repeat) continue;
            entry = std::find(entry + 1, plan_end, l.element);
            ASSERT_NE(entry, plan_end) << "line " << i << ": element " << l.element << " out of plan order";
        }
    }
    // Port lists carry 100 x slot + port.
    keeper k;
    ASSERT_TRUE(kds::print_report_to_sink(0, image, {&k, keep}));
    auto port_row = std::find_if(k.lines.begin(), k.lines.end(), [](const seen_line &l) { return l.element == 100; });
    ASSERT_NE(port_row, k.lines.end());
    EXPECT_GE(port_row->repeat, 100);
}

TEST_F(SinkOfShowcase, SinkThatFailsEndsTheRun) {
    keeper k;
    k.stop_after = 3;
    EXPECT_FALSE(kds::print_report_to_sink(0, image, {&k, keep}));
    EXPECT_EQ(k.lines.size(), 3u);
}

// A call of an entry made from inside a sink (on the thread of the running call) is
// refused like a nested call of the exports, and touches no file.
struct nested {
    accs_image *image;
    std::string path;
    int print_result = -1;
    std::optional<bool> sink_result = {};
};

bool call_inside(void *context, const kds::report_line &) {
    auto &n = *static_cast<nested *>(context);
    if (n.print_result != -1) return true;
    n.print_result = PrintKDS(0, n.image, n.path.c_str());
    keeper k;
    n.sink_result = kds::print_report_to_sink(0, n.image, {&k, keep});
    return true;
}

TEST_F(SinkOfShowcase, EntryCalledFromInsideASinkIsRefused) {
    nested n{image, temp_path("nested.txt")};
    std::remove(n.path.c_str());
    EXPECT_TRUE(kds::print_report_to_sink(1, image, {&n, call_inside}));
    EXPECT_EQ(n.print_result, 0);
    EXPECT_EQ(n.sink_result, false);
    EXPECT_NE(access(n.path.c_str(), F_OK), 0);
}

TEST(DeltaStream, IsTheDeltaReportFileAndStaysOpen) {
    ASSERT_EQ(chdir(KDS_SOURCE_DIR), 0);  // the names stand in the title
    const char *old_name = "samples/office.kds", *new_name = "samples/office-changed.kds";
    char err[256];
    accs_image *old_image = accs_load_image(old_name, err, sizeof err);
    accs_image *new_image = accs_load_image(new_name, err, sizeof err);
    ASSERT_TRUE(old_image != nullptr && new_image != nullptr) << err;
    const std::string file_path = temp_path("delta.txt"), stream_path = temp_path("delta-stream.txt");
    ASSERT_EQ(PrintDeltaKDS(0, old_image, new_image, old_name, new_name, file_path.c_str()), 1);
    std::FILE *out = std::fopen(stream_path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(kds::print_delta_to_stream(0, old_image, new_image, old_name, new_name, out));
    EXPECT_GE(std::fputs("after", out), 0);  // still open: the caller closes it
    EXPECT_EQ(std::fclose(out), 0);
    EXPECT_EQ(read_file(stream_path), read_file(file_path) + "after");
    // A stream that cannot be written: the delta is not written whole.
    std::FILE *full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    EXPECT_FALSE(kds::print_delta_to_stream(0, old_image, new_image, old_name, new_name, full));
    std::fclose(full);
    accs_free_image(old_image);
    accs_free_image(new_image);
}

}  // namespace
