// The row steps of the layout vocabulary: padding and hyphen fill against the column
// count n of the last value, the entry numbers of a row, loops, and the index names of
// value steps. Table 2000 has no rendering, so a value appends nothing and n is the read
// count of its record: the bytes below are padding, hyphens and numbers only.
#include <gtest/gtest.h>

#include <string>

#include "captions/layout_steps.h"
#include "test_support.h"

namespace {

using namespace kds::notation;
using kds::run_state;
using kds_test::line;

constexpr uint16_t no_rendering = 2000;

// Records of table 2000 with read counts 3 (record 1), 7 (record 2) and 0 (none).
constexpr const char *counts_image = R"(
rec 2000 1 - w 1 2 3
rec 2000 2 - w 1 2 3 4 5 6 7
)";

struct fill_case {
    const char *what;
    kds::steps steps;
    std::string expected;
    unsigned n;  // result of run_steps
};

TEST(LayoutSteps, PaddingAndHyphensFollowTheLastValue) {
    kds_test::image img(counts_image);
    const fill_case cases[] = {
        {"pad after a value of 3", {V(no_rendering, 1), pad(5)}, "  ", 3},
        {"pad after a missing value", {V(no_rendering, 9), pad(5)}, "     ", 0},
        {"pad after a value wider than its column", {V(no_rendering, 2), pad(5)}, "", 7},
        {"pad with no value before it", {pad(4)}, "    ", 0},
        {"hyphens to 5 count into n", {V(no_rendering, 1), hyphens_to(5), pad(6)}, "-- ", 5},
        {"hyphens to a width already reached", {V(no_rendering, 2), hyphens_to(5)}, "", 7},
        {"hyphens if empty on a missing value", {V(no_rendering, 9), hyphens_if_empty(4), pad(5)}, "---- ", 4},
        {"hyphens if empty on a present value", {V(no_rendering, 1), hyphens_if_empty(4), pad(5)}, "  ", 3},
        {"pad if value on a present value", {V(no_rendering, 1), pad_if_value(5)}, "  ", 3},
        {"pad if value on a missing value", {V(no_rendering, 9), pad_if_value(5), hyphens_if_empty(4)}, "----", 4},
        {"each value starts its own column", {V(no_rendering, 1), hyphens_to(4), V(no_rendering, 9), hyphens_to(2)},
         "---", 2},
    };
    for (const fill_case &c : cases) {
        run_state rs = kds_test::prepared_run();
        const unsigned n = kds::run_steps(rs, c.steps);
        EXPECT_EQ(line(rs), c.expected) << c.what;
        EXPECT_EQ(n, c.n) << c.what;
    }
}

// A value of fixed width that appends nothing keeps its column as spaces when nothing of
// its own fills the column and further cells or text follow it on the line. Table 171
// writes 20 columns (a missing record, 9, appends nothing), table 45 writes 20 or
// nothing (value 5 has no text), table 55 is a string of its own length, and table 169
// writes 2 columns for second index 0 and nothing for 3.
TEST(LayoutSteps, FixedWidthValueKeepsItsColumn) {
    kds_test::image img(counts_image + std::string("rec 45 1 - w 5\n"));
    const std::string blank20(20, ' ');
    const fill_case cases[] = {
        {"missing, followed by spaces", {V(171, 9), S(1)}, blank20 + " ", 0},
        {"missing, followed by a value that appends nothing", {V(171, 9), V(no_rendering, 9)}, blank20, 0},
        {"missing, followed by a padded value", {V(171, 9), V(no_rendering, 1), pad(5)}, blank20 + "  ", 3},
        {"missing, last on the line", {V(171, 9)}, "", 0},
        {"missing, followed by a line end", {V(171, 9), EOL, S(1)}, "\r\n ", 0},
        {"missing, padded by its own step", {V(171, 9), pad(25), S(1)}, std::string(26, ' '), 0},
        {"missing, filled by its own hyphens", {V(171, 9), hyphens_if_empty(3), S(1)}, "--- ", 3},
        {"present, appending nothing", {V(45, 1), S(1)}, blank20 + " ", 1},
        {"a string of its own length", {V(55, 9), S(1)}, " ", 0},
        {"a selector of two columns", {V(169, 9, 0), S(1)}, "   ", 0},
        {"a selector that never writes", {V(169, 9, 3), S(1)}, " ", 0},
        {"in a loop, followed by the next pass", {FOR(0, 1, 1), V(171, j)}, blank20, 0},
        {"in a loop, followed by the steps after it", {FOR(0, 1, 1), V(171, j), S(1)}, blank20 + blank20 + " ", 0},
    };
    for (const fill_case &c : cases) {
        run_state rs = kds_test::prepared_run();
        const unsigned n = kds::run_steps(rs, c.steps);
        EXPECT_EQ(line(rs), c.expected) << c.what;
        EXPECT_EQ(n, c.n) << c.what;
    }
}

struct entry_case {
    uint16_t repeat;
    kds::step step;
    const char *expected;
};

// The entry number is the repeat index plus 1.
TEST(LayoutSteps, EntryNumbers) {
    kds_test::image img("");
    const entry_case cases[] = {
        {0, No2, "01"},       {9, No2, "10"},        {0, No2s, " 1"},      {9, No2s, "10"},
        {0, No1, "1"},        {9, No1, "0"},         {0, NoL(6), "1     "}, {513, NoL(6), "514   "},
        {513, NoL(2), "514"}, {0, NoB(8), "1       "}, {253, NoB(4), "254 "},
        {0, NoR(3), "  1"},   {9, NoR(3), " 10"},    {99, NoR(3), "100"},  {999, NoR(3), "1000"},
    };
    for (const entry_case &c : cases) {
        run_state rs = kds_test::prepared_run();
        kds_test::place_cursor(rs, 8, c.repeat, 1000);
        kds::run_steps(rs, {c.step});
        EXPECT_EQ(line(rs), c.expected) << "repeat " << c.repeat;
    }
}

// A loop repeats the steps after it for each j; the steps beyond its count run once.
TEST(LayoutSteps, LoopRepeatsItsStepsForEachIndex) {
    kds_test::image img(R"(
rec 2000 0 1 w 1
rec 2000 0 3 w 1 2
)");
    run_state rs = kds_test::prepared_run();
    kds::run_steps(rs, {FOR(1, 3, 2), V(no_rendering, 0, j), hyphens_to(4), CH('|')});
    EXPECT_EQ(line(rs), "-------" "--" "|");
}

struct index_case {
    const char *what;
    kds::step value;
    const char *image;  // the one record the value must read (read count 1)
};

// Index names of value steps, with the repeat index 5, the row index 6 and the loop index
// 7: a value that reads its record fills 2 hyphens to 3, one that misses it 3.
TEST(LayoutSteps, IndexNamesReadTheirRecord) {
    const index_case cases[] = {
        {"r", V(no_rendering, r), "rec 2000 5 - w 1"},
        {"row", V(no_rendering, row), "rec 2000 6 - w 1"},
        {"j", V(no_rendering, j), "rec 2000 7 - w 1"},
        {"r + 124", V(no_rendering, r_trunk), "rec 2000 129 - w 1"},
        {"row + 124", V(no_rendering, row_trunk), "rec 2000 130 - w 1"},
        {"a constant", V(no_rendering, 8), "rec 2000 8 - w 1"},
        {"no index", V(no_rendering), "rec 2000 - - w 1"},
        {"second index", V(no_rendering, r, row), "rec 2000 5 6 w 1"},
        {"second index j", V(no_rendering, 0, j), "rec 2000 0 7 w 1"},
    };
    for (const index_case &c : cases) {
        kds_test::image img(c.image);
        run_state rs = kds_test::prepared_run();
        kds_test::place_cursor(rs, 8, 5);
        kds::run_steps(rs, {FOR(7, 7, 2), c.value, hyphens_to(3)}, 6);
        EXPECT_EQ(line(rs), "--") << c.what;
    }
}

}  // namespace
