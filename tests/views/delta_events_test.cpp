// The events of the delta comparison for the sample pair: what a changed line carries,
// and that the events hold everything the delta report file holds.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "accs_image.h"
#include "delta/delta_report.h"
#include "delta/delta_steps.h"
#include "event_recorder.h"
#include "file_text.h"
#include "output/report_file.h"

namespace {

using kds_test::recorded_event;
using kds_test::recorder;
using kds_test::recording;
using kds_test::replay;
using kds_test::line_of;

class SamplePair : public testing::Test {
protected:
    // The file names stand in the title: the images are read from the top of the tree.
    void SetUp() override { ASSERT_EQ(chdir(KDS_SOURCE_DIR), 0); }
    void TearDown() override {
        accs_free_image(old_image);
        accs_free_image(new_image);
    }
    void load(const char *old_name, const char *new_name) {
        char err[256];
        old_image = accs_load_image(old_name, err, sizeof err);
        ASSERT_NE(old_image, nullptr) << err;
        new_image = accs_load_image(new_name, err, sizeof err);
        ASSERT_NE(new_image, nullptr) << err;
    }
    recording events(int mode, const char *old_name, const char *new_name) {
        recording r;
        kds::run_state rs{};
        EXPECT_TRUE(kds::report_delta(rs, mode, old_image, new_image, old_name, new_name, recorder(r)));
        return r;
    }
    accs_image *old_image = nullptr;
    accs_image *new_image = nullptr;
};

TEST_F(SamplePair, ChangedLineCarriesOldNewAndItsColumns) {
    const char *old_name = "samples/office.kds", *new_name = "samples/office-changed.kds";
    load(old_name, new_name);
    recording r = events(0, old_name, new_name);
    ASSERT_FALSE(r.empty());
    ASSERT_EQ(r[0].kind, recorded_event::title);
    EXPECT_EQ(r[0].names[0], old_name);
    EXPECT_EQ(r[0].names[3], new_name);
    EXPECT_EQ(r[0].lines[0].rfind(std::string("Configuration changes: ") + old_name, 0), 0u) << r[0].lines[0];
    EXPECT_FALSE(r[0].flag);  // same system date and time: same first lines

    // Station 24, "Meeting room" renamed "Board room": one changed line.
    const recorded_event *renamed = nullptr;
    const kds_test::event_counts counts = kds_test::count_events(r);
    for (const recorded_event &e : r) {
        if (e.kind == recorded_event::changed && e.lines[0].find("Meeting room") != std::string::npos) {
            EXPECT_EQ(renamed, nullptr) << "station 24 changed twice";
            renamed = &e;
        }
    }
    // Each group names the section of its first heading and the section's title: the
    // heading that only the new report has too.
    std::vector<std::pair<unsigned, std::string>> sections;
    for (const recorded_event &e : r)
        if (e.kind == recorded_event::group) sections.emplace_back(e.section, e.section_title);
    for (const auto &expected : {std::pair<unsigned, std::string>{4, "Number Alternate station"},
                                 {63, "Trunk Polarity reversal"},
                                 {96, "Number Directory group"}})
        EXPECT_NE(std::find(sections.begin(), sections.end(), expected), sections.end()) << expected.second;
    EXPECT_EQ(counts.of[recorded_event::title], 1u);
    EXPECT_GT(counts.of[recorded_event::headings], 0u);
    EXPECT_GT(counts.of[recorded_event::lost], 0u);
    EXPECT_GT(counts.of[recorded_event::added], 0u);
    ASSERT_NE(renamed, nullptr);
    const std::string &old_line = renamed->lines[0], &new_line = renamed->lines[1];
    EXPECT_EQ(old_line.rfind("24 ", 0), 0u) << old_line;
    EXPECT_EQ(new_line, std::string(old_line).replace(old_line.find("Meeting room"), 12, "Board room  "));
    // The columns follow each other over the new line; the caption column (the call
    // number) is written, the name differs, the rest are blanked.
    unsigned at = 0;
    std::vector<std::string> differing;
    for (const kds::delta_segment &s : renamed->segments) {
        EXPECT_EQ(s.start, at);
        at += s.length;
        std::string column = new_line.substr(s.start, s.length);
        if (s.differs) differing.push_back(column.substr(0, column.find_last_not_of(' ') + 1));
        EXPECT_EQ(s.from_new, s.differs || s.start == 0) << column;
    }
    EXPECT_EQ(at, renamed->new_trimmed);
    EXPECT_EQ(differing, std::vector<std::string>{"Board room"});
    EXPECT_FALSE(renamed->segments.front().differs);
    EXPECT_EQ(new_line.substr(0, renamed->segments.front().length).rfind("24 ", 0), 0u);
}

// The report-file sink, fed only the copies of the events, writes the delta report
// byte for byte.
TEST_F(SamplePair, EventsHoldEverythingTheReportFileHolds) {
    struct pair_case {
        const char *old_name;
        const char *new_name;
        int mode;
    };
    const pair_case cases[] = {
        {"samples/office.kds", "samples/office-changed.kds", 0},
        {"samples/office.kds", "samples/office-changed.kds", 1},
        {"samples/empty.kds", "samples/office.kds", 0},
        {"samples/office-changed.kds", "samples/empty.kds", 0},
    };
    for (const pair_case &c : cases) {
        SCOPED_TRACE(std::string(c.old_name) + " " + c.new_name + " mode " + std::to_string(c.mode));
        TearDown();
        load(c.old_name, c.new_name);
        recording r = events(c.mode, c.old_name, c.new_name);
        std::string direct = testing::TempDir() + "events_direct", replayed = testing::TempDir() + "events_replayed";
        kds::run_state rs{};
        ASSERT_TRUE(kds::print_delta_report(rs, c.mode, old_image, new_image, c.old_name, c.new_name, direct.c_str()));
        kds::run_state file_rs{};
        ASSERT_TRUE(kds::open_report_file(file_rs, replayed.c_str()));
        replay(r, kds::report_file_sink(file_rs));
        ASSERT_TRUE(kds::close_report_file(file_rs));
        EXPECT_EQ(kds_test::read_file(replayed), kds_test::read_file(direct));
        EXPECT_GT(kds_test::read_file(direct).size(), 100u);
    }
}

}  // namespace

namespace {

bool is_difference(const recorded_event &e) {
    return e.kind == recorded_event::lost || e.kind == recorded_event::added || e.kind == recorded_event::changed;
}

// Each difference comes after the group it lies in: a group event opens every run of
// differences in one group, and headings, where they are shown, are that group's.
TEST_F(SamplePair, EveryDifferenceFollowsItsGroup) {
    struct pair_case {
        const char *old_name;
        const char *new_name;
        int mode;
        bool one_change_per_group;  // the showcase copy has one change under each heading
    };
    const pair_case cases[] = {
        {"samples/office.kds", "samples/office-changed.kds", 0, false},
        {"samples/empty.kds", "samples/office.kds", 0, false},
        {"samples/office-changed.kds", "samples/empty.kds", 1, false},
        {"samples/showcase.kds", "samples/showcase-changed.kds", 0, true},
    };
    for (const pair_case &c : cases) {
        SCOPED_TRACE(std::string(c.old_name) + " " + c.new_name);
        TearDown();
        load(c.old_name, c.new_name);
        recording r = events(c.mode, c.old_name, c.new_name);
        const recorded_event *group = nullptr;
        unsigned differences_in_group = 0, groups = 0, without_headings = 0;
        const recorded_event *headings_before = nullptr;
        for (const recorded_event &e : r) {
            if (e.kind == recorded_event::group) {
                ASSERT_TRUE(group == nullptr || differences_in_group > 0) << "a group without a difference";
                EXPECT_TRUE(group == nullptr || group->entry != e.entry) << "the same group given twice in a row";
                if (c.one_change_per_group && group != nullptr) {
                    EXPECT_EQ(differences_in_group, 1u) << group->lines[0];
                }
                group = &e;
                differences_in_group = 0;
                ++groups;
            } else if (e.kind == recorded_event::headings) {
                ASSERT_NE(group, nullptr);
                headings_before = &e;
            } else if (is_difference(e)) {
                ASSERT_NE(group, nullptr) << "a difference before any group";
                ++differences_in_group;
                if (headings_before == nullptr && differences_in_group == 1) ++without_headings;
                // The kept headings begin with the group's first heading (a lost line's
                // headings are the new side's, whose group may be another).
                if (headings_before != nullptr && e.kind != recorded_event::lost) {
                    EXPECT_EQ(headings_before->lines[0], group->lines[0]);
                }
                headings_before = nullptr;
            }
        }
        EXPECT_GT(groups, 1u);
        for (const recorded_event &e : r)
            if (e.kind == recorded_event::group && e.entry != kds::no_group) {
                EXPECT_GT(e.section, 0u) << e.lines[0];
            }
        if (c.one_change_per_group) {
            EXPECT_EQ(differences_in_group, 1u);
            // Some changes lie further down their group than the element the headings
            // stand over, and come without headings: their group still names them.
            EXPECT_GT(without_headings, 0u);
        }
    }
}

}  // namespace
