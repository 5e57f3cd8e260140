// The walk of the print plans: elements in order, repeat counts and first repeat
// indexes, and the end of the plan.
#include <algorithm>
#include <vector>

#include "run/repeat_counts.h"
#include "test_support.h"

namespace {

using kds_test::image;
using kds_test::prepared_run;

// One step of the walk: the element under the cursor and the repeat index it has there.
struct rendered {
    uint16_t element;
    uint16_t repeat;
};

// Every (element, repeat) a run renders after begin_report, in order.
std::vector<rendered> walk(int mode) {
    // The do-while records the cursor before each advance, so both the first position after
    // begin_report and the last one, where advance_cursor returns false, are in the list.
    kds::run_state rs = prepared_run(mode);
    kds::begin_report(rs);
    std::vector<rendered> out;
    do out.push_back({kds::current_element(rs), rs.cursor.repeat_index});
    while (kds::advance_cursor(rs));
    return out;
}

// Collapses the walk into plan entries: a new entry starts when the element changes or its repeat
// index is 0. For example, (232,0) (234,0) (233,0) (234,0) gives 232, 234, 233, 234, so an element
// planned twice is listed twice.
std::vector<uint16_t> elements_of(const std::vector<rendered> &w) {
    std::vector<uint16_t> e;
    for (const rendered &r : w)
        if (e.empty() || e.back() != r.element || r.repeat == 0) e.push_back(r.element);
    return e;
}

// Concatenates the repeat indexes of every occurrence of the element in walk order, so an element
// planned twice with one repeat each yields two entries.
std::vector<uint16_t> repeats_of(const std::vector<rendered> &w, uint16_t element) {
    std::vector<uint16_t> reps;
    for (const rendered &r : w)
        if (r.element == element) reps.push_back(r.repeat);
    return reps;
}

TEST(PlanWalk, FullPlanOrder) {
    image img("");
    kds::run_state rs = prepared_run(0);
    EXPECT_EQ(rs.plan.length, 355);
    EXPECT_EQ(rs.plan.first[0], 0);
    auto w = walk(0);
    // Element 0 is rendered by begin_report, so the walk starts with element 1.
    EXPECT_EQ(w.front().element, 1);
    EXPECT_EQ(w.back().element, 374);
    EXPECT_EQ(repeats_of(w, 234).size(), 2u);  // before and after 233
    auto e = elements_of(w);
    // Index of the element's first plan entry, or e.size() when the walk never reaches it; the
    // loop below relies on that to check elements the plan skips.
    auto at = [&](uint16_t x) { return std::find(e.begin(), e.end(), x) - e.begin(); };
    EXPECT_EQ(e[at(232) + 1], 234);
    EXPECT_EQ(e[at(232) + 2], 233);
    EXPECT_EQ(e[at(233) + 1], 234);
    EXPECT_EQ(e[at(302) + 1], 299);
    for (uint16_t missing : {293, 294, 295, 296, 305, 321}) EXPECT_EQ(at(missing), static_cast<long>(e.size()));
}

TEST(PlanWalk, ShortPlanAndModes) {
    image img("");
    EXPECT_EQ(prepared_run(1).plan.length, 37);
    for (int mode : {0, 2, -1}) EXPECT_EQ(prepared_run(mode).plan.length, 355) << mode;
    auto w = walk(1);
    EXPECT_EQ(w.front().element, 6);
    EXPECT_EQ(w.back().element, 374);
    // A short run followed by a full run: the second follows the full plan.
    EXPECT_EQ(walk(0).back().element, 374);
}

TEST(PlanWalk, RepeatCountsAndStarts) {
    image img("");
    auto w = walk(0);
    EXPECT_EQ(repeats_of(w, 292), (std::vector<uint16_t>{2, 3, 4, 5}));
    auto r100 = repeats_of(w, 100);
    ASSERT_EQ(r100.size(), 501u);
    EXPECT_EQ(r100.front(), 100);
    EXPECT_EQ(r100.back(), 600);
    // Elements 261 to 264, 16 and 36 each run 124 repeats on an empty image.
    for (uint16_t e : {262, 263, 264, 261, 16, 36}) EXPECT_EQ(repeats_of(w, e).size(), 124u) << e;
    EXPECT_EQ(repeats_of(w, 22).size(), 1000u);
    EXPECT_EQ(repeats_of(w, 369).size(), 514u);
    EXPECT_EQ(repeats_of(w, 17), (std::vector<uint16_t>{0, 1}));
    for (uint16_t e : {121, 196, 199}) EXPECT_EQ(repeats_of(w, e).size(), 1u) << e;
}

// A word 0 and a one-byte record 0 in record 3 of table 577 both keep element 121 at a single
// repeat; a nonzero value gives 20 repeats to 121, 196 and 199.
TEST(PlanWalk, FeaturePortsRepeatTwentyTimesWhenRecordThreeIsSet) {
    // A record of one byte: the high byte of its first word reads as 0.
    for (const char *clear : {"rec 577 3 - w 0\n", "rec 577 3 - b 0\n"}) {
        image img(clear);
        kds::run_state rs = prepared_run(0);
        kds_test::place_cursor(rs, 120, 0);
        // Filling the stack with 0xFF makes the test fail if the missing high byte of the one-byte
        // record were taken from stack leftovers instead of being read as 0.
        kds_test::dirty_stack(0xFF);
        ASSERT_TRUE(kds::advance_cursor(rs));
        EXPECT_EQ(rs.cursor.repeat_count, 1u) << clear;
        EXPECT_EQ(repeats_of(walk(0), 121).size(), 1u) << clear;
    }
    image img("rec 577 3 - w 7\n");
    auto w = walk(0);
    for (uint16_t e : {121, 196, 199}) EXPECT_EQ(repeats_of(w, e).size(), 20u) << e;
}

TEST(PlanWalk, CountryCodeIsTheRepeatIndexOfElements169And170) {
    image img("country 0x131\n");  // only the low byte counts
    auto w = walk(0);
    EXPECT_EQ(repeats_of(w, 169), (std::vector<uint16_t>{0x31}));
    EXPECT_EQ(repeats_of(w, 170), (std::vector<uint16_t>{0x31}));
}

TEST(PlanWalk, ScanRecordRestartsAtElement19) {
    image img("");
    kds::run_state rs = prepared_run(0);
    // A nonzero scan_record shows that placing the cursor on element 19 resets it to 0 as well as
    // setting 300 repeats.
    rs.scan_record = 77;
    kds_test::place_cursor(rs, 19, 0);
    EXPECT_EQ(rs.scan_record, 0);
    EXPECT_EQ(rs.cursor.repeat_count, 300);
}

TEST(PlanWalk, AdvanceAtTheEndStaysPut) {
    image img("");
    kds::run_state rs = prepared_run(1);
    kds_test::place_cursor(rs, 374, 0);
    // The end position is kept so that each of the three calls can be checked to return false
    // without moving the cursor or its repeat index.
    const uint16_t *end = rs.cursor.position;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(kds::advance_cursor(rs));
        EXPECT_EQ(rs.cursor.position, end);
        EXPECT_EQ(rs.cursor.repeat_index, 0);
    }
}

TEST(PlanWalk, RepeatIndexMovedPastTheLastRepeatEndsTheElement) {
    image img("");
    kds::run_state rs = prepared_run(0);
    kds_test::place_cursor(rs, 22, 0);
    // A repeat index equal to the count is already past the last repeat, so the next advance
    // leaves element 22 for element 23.
    rs.cursor.repeat_index = rs.cursor.repeat_count;  // a list that ran out of data
    ASSERT_TRUE(kds::advance_cursor(rs));
    EXPECT_EQ(kds::current_element(rs), 23);
}

TEST(ContextFlags, MarkHeadingElements) {
    for (uint16_t e : {6, 7, 17, 371, 305}) EXPECT_TRUE(kds::is_context_element(e)) << e;
    for (uint16_t e : {0, 8, 16, 372, 374, 375, 0xFFFF}) EXPECT_FALSE(kds::is_context_element(e)) << e;
}

}  // namespace
