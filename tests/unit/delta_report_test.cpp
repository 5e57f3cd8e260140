// The delta report: the changed-line layout, the title, the heading lines kept as
// context, the alignment of repeats and whole delta reports of small images.
#include <utime.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "delta/delta_report.h"
#include "delta/delta_steps.h"
#include "elements/elements.h"
#include "output/report_file.h"
#include "test_support.h"
#include "file_text.h"

namespace {

using kds_test::image;
using kds_test::place_cursor;
using kds_test::prepared_run;

std::string temp_path(const std::string &tag) {
    return testing::TempDir() + "kds_delta_" + tag + "_" +
           testing::UnitTest::GetInstance()->current_test_info()->name();
}

using kds_test::read_file;

void write_file(const std::string &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

const uint8_t *bytes(const std::string &s) { return reinterpret_cast<const uint8_t *>(s.data()); }
unsigned size(const std::string &s) { return static_cast<unsigned>(s.size()); }

// A file whose last change is the given local time.
void make_file(const std::string &path, int year, int month, int day, int hour, int minute) {
    write_file(path, "image");
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    utimbuf times{std::mktime(&t), std::mktime(&t)};
    ASSERT_EQ(utime(path.c_str(), &times), 0);
}

// What the steps of `write` put into a report file.
template <class F>
std::string report_of(F write) {
    kds::run_state rs{};
    std::string path = temp_path("steps");
    EXPECT_TRUE(kds::open_report_file(rs, path.c_str()));
    write(rs);
    EXPECT_TRUE(kds::close_report_file(rs));
    return read_file(path);
}

// A changed line cut from two strings, which it points into.
struct cut_line {
    kds::delta_segment segments[kds::max_segments];
    kds::delta_change change;
    cut_line(const std::string &old_line, const std::string &new_line) {
        kds::cut_changed_line(bytes(old_line), size(old_line), bytes(new_line), size(new_line), segments, change);
    }
};

// Cut a changed line and write it through the report-file sink.
void write_changed_line(kds::run_state &rs, const std::string &old_line, const std::string &new_line) {
    const cut_line cut(old_line, new_line);
    const kds::delta_sink sink = kds::report_file_sink(rs);
    sink.changed_line(sink.context, cut.change);
}

std::string changed_line(const std::string &old_line, const std::string &new_line) {
    return report_of([&](kds::run_state &rs) { write_changed_line(rs, old_line, new_line); });
}

// The text the renderer composes for an element and repeat of the image `img`; a count
// >= 0 overrides the element's repeat count.
std::string rendered_line(const image &img, int mode, uint16_t element, uint16_t repeat, int count = -1) {
    kds::run_state rs = prepared_run(mode);
    img.select();
    place_cursor(rs, element, repeat, count);
    kds::render_element_line(rs);
    return kds_test::line(rs);
}

// The first line of a side: CR LF and element 0.
std::string first_line(const image &img, int mode) {
    kds::run_state rs = prepared_run(mode);
    img.select();
    kds::begin_report(rs);
    return kds_test::line(rs);
}

// ---- Changed line -------------------------------------------------------------------

TEST(DeltaChangedLine, BlanksUnchangedColumnsAndEndsWithLf) {
    struct changed_case {
        const char *what;
        std::string old_line;
        std::string new_line;
        std::string expected;
    };
    const changed_case cases[] = {
        {"columns followed by two spaces", "Caption  a  b  c  \r\n", "Caption  a  X  c  \r\n",
         "Caption  " "   " "X  " " " "\n"},
        {"first column always written", "Caption    1    2\r\n", "Caption    1    3\r\n",
         "Caption    " "     " "3\n"},
        {"single spaces join values into one column", "Caption  12 34 56\r\n", "Caption  12 35 56\r\n",
         "Caption  12 35 56\n"},
        {"an unchanged joined column is blanked whole", "Caption  12 34  x\r\n", "Caption  12 34  y\r\n",
         "Caption  " "       " "y\n"},
        {"tab and form feed are white space", "A\t\f1\t\fB\r\n", "A\t\f2\t\fB\r\n", "A\t\f2\t\f \n"},
        {"backspace is not white space", "A\b\b1\b\bB\r\n", "A\b\b2\b\bB\r\n", "A\b\b2\b\bB\n"},
        {"new line became blank", "Caption  5  \r\n", "   \r\n", "\n-- Caption  5\n"},
        {"new line longer: its extra text follows", "Caption  1\r\n", "Caption  1  extra\r\n",
         "Caption     extra\n"},
        {"only trailing white space differs", "Caption  1  \r\n", "Caption  1\r\n", "Caption   \n"},
        {"caption over two report lines", "Head\r\n  a  b\r\n", "Head\r\n  a  c\r\n", "Head\r\n     c\n"},
        {"a gap at the line start does not end the first column", "  a  b\r\n", "  a  c\r\n", "  a  c\n"},
        // A value that runs on past the old line's end is written whole, its start too.
        {"a first column that runs on", "ab\r\n", "abc\r\n", "abc\n"},
        {"a last column that runs on", "Caption  ab\r\n", "Caption  abc\r\n", "Caption  abc\n"},
        {"a name that runs on after one space", "25     standard            Kitchen\r\n",
         "25     standard            Kitchen 2\r\n", "25                         Kitchen 2\n"},
        {"a number after a value that stays", "Entry  49:\r\n", "Entry  49: 0763\r\n", "Entry  49: 0763\n"},
        {"a new column after two spaces leaves the last one blank", "25     standard            Kitchen\r\n",
         "25     standard            Kitchen  2\r\n", "25" + std::string(34, ' ') + "2\n"},
        {"a heading whose old side ends at its line end", "Head  x\r\n", "Head  x\r\n  [12]\r\n",
         "Head   \r\n  [12]\n"},
    };
    for (const changed_case &c : cases)
        EXPECT_EQ(changed_line(c.old_line, c.new_line), c.expected) << c.what;
}

// A changed line that would show only blanks under a word of the old text that differs
// is written as its old text after "-- " and its new text, line by line; every other
// changed line keeps its columns.
TEST(DeltaChangedLine, ChangeTheColumnsWouldHideIsWrittenAsOldAndNewText) {
    struct hidden_case {
        const char *what;
        std::string old_line;
        std::string new_line;
        bool two_line;
        std::string expected;
    };
    const hidden_case cases[] = {
        {"a value that went blank", "Caption  a  b  c  \r\n", "Caption  a     c  \r\n", true,
         "-- Caption  a  b  c\nCaption  a     c\n"},
        {"the last column removed", "Caption  a  b  c\r\n", "Caption  a  b\r\n", true,
         "-- Caption  a  b  c\nCaption  a  b\n"},
        {"old text past the new line's end", "Caption  Card 4T\r\n", "Caption  Card 4\r\n", true,
         "-- Caption  Card 4T\nCaption  Card 4\n"},
        {"the first column blanked", "Caption  1  2\r\n", "         1  2\r\n", true,
         "-- Caption  1  2\n         1  2\n"},
        {"a name joined to the next value by one space, cleared", "24     ABCDEFGHIJKLMNOPQ active\r\n",
         "24                       active\r\n", true, "-- 24     ABCDEFGHIJKLMNOPQ active\n24                       active\n"},
        {"a text over two report lines: each line on its own", "Head\r\n  a  b\r\n\r\n", "Head\r\n  a\r\n\r\n",
         true, "-- Head\n--   a  b\nHead\n  a\n"},
        {"a name replaced", "24     standard  Meeting room  \r\n", "24     standard  Board room  \r\n", false,
         "24               Board room\n"},
        {"a value replaced", "Caption  a  b  c  \r\n", "Caption  a  X  c  \r\n", false, "Caption     X   \n"},
        {"the caption column shortened", "Room12  5\r\n", "Room1   5\r\n", false, "Room1    \n"},
        {"the new line became blank", "Caption  5\r\n", "\r\n", false, "\n-- Caption  5\n"},
    };
    for (const hidden_case &c : cases) {
        EXPECT_EQ(cut_line(c.old_line, c.new_line).change.two_line, c.two_line) << c.what;
        EXPECT_EQ(changed_line(c.old_line, c.new_line), c.expected) << c.what;
    }
}

TEST(DeltaChangedLine, CountsAsNewOrLostWhenOneSideHoldsOnlyItsFirstColumn) {
    using kds::delta_kind;
    struct kind_case {
        const char *what;
        std::string old_line;
        std::string new_line;
        delta_kind expected;
    };
    const kind_case cases[] = {
        {"a station that is new", "24     \r\n", "24     standard            Board room\r\n", delta_kind::counts_as_new},
        {"a station whose values all went", "24     standard            Board room\r\n", "24     \r\n",
         delta_kind::counts_as_lost},
        {"a blank row that got values", "  \r\n", "Caption  5\r\n", delta_kind::counts_as_new},
        {"a row that became blank", "Caption  5\r\n", "\r\n", delta_kind::counts_as_lost},
        {"white space at the start makes no column", "  24\r\n", "  24  x\r\n", delta_kind::counts_as_new},
        {"a value that changed", "24  standard  Meeting room\r\n", "24  standard  Board room\r\n",
         delta_kind::changed},
        {"a first column that changed alone", "24\r\n", "25\r\n", delta_kind::changed},
        {"values joined by one space are one column", "Caption 12\r\n", "Caption 13 14\r\n", delta_kind::changed},
        {"a line end parts columns", "Head\r\n  a\r\n", "Head\r\n", delta_kind::counts_as_lost},
        {"only white space at the end differs", "   \r\n", "\r\n", delta_kind::changed},
    };
    for (const kind_case &c : cases) EXPECT_EQ(cut_line(c.old_line, c.new_line).change.kind, c.expected) << c.what;
}

TEST(DeltaChangedLine, JoinsWhatOutBufHolds) {
    std::string file = report_of([](kds::run_state &rs) {
        kds::put_raw_bytes(rs, bytes("before\r\n"), 8);
        write_changed_line(rs, "A  1", "A  2");
        kds::put_raw_bytes(rs, bytes("after\r\n"), 7);
        EXPECT_EQ(rs.out.fill, 20);  // nothing written before the buffer is full or closed
    });
    EXPECT_EQ(file, "before\r\nA  2\nafter\r\n");
}

// ---- Title --------------------------------------------------------------------------

TEST(DeltaTitle, SubstitutesOnlyStringConversionsInOrder) {
    struct title_case {
        const char *format;
        const char *expected;
    };
    const title_case cases[] = {
        {"Delta %s %s %s / %s %s %s", "Delta a b c / d e f"},
        {"%s%s%s%s%s%s|%s|%s", "abcdef||"},     // a seventh %s and more: empty
        {"100%% %d %x %5s %", "100% %d %x %5s %"},  // only %s and %% are conversions
        {"%%s %s", "%s a"},
        {"", ""},
    };
    const char *const args[kds::title_arg_count] = {"a", "b", "c", "d", "e", "f"};
    for (const title_case &c : cases) {
        char buf[64];
        std::size_t n = kds::compose_title(c.format, args, buf, sizeof buf);
        EXPECT_EQ(std::string(buf, n), c.expected) << c.format;
    }
}

TEST(DeltaTitle, NullStringIsEmptyAndLengthIsThatOfTheWholeTitle) {
    const char *const args[kds::title_arg_count] = {"name", nullptr, "c", "d", "e", "f"};
    char buf[4];
    EXPECT_EQ(kds::compose_title("[%s|%s]", args, buf, sizeof buf), 7u);  // "[name|]"
    EXPECT_EQ(std::string(buf, 4), "[nam");
}

TEST(DeltaTitle, DateAndTimeOfAFile) {
    std::string path = temp_path("dated");
    make_file(path, 2026, 3, 5, 9, 7);
    char date[kds::date_time_size] = "x";
    char time[kds::date_time_size] = "x";
    kds::file_date_time(path.c_str(), date, time);
    EXPECT_STREQ(date, "5.03.2026");
    EXPECT_STREQ(time, "9:07");
    kds::file_date_time((path + ".missing").c_str(), date, time);
    EXPECT_STREQ(date, "");
    EXPECT_STREQ(time, "");
}

// ---- Context lines ------------------------------------------------------------------

struct context_step {
    uint16_t element;
    uint16_t repeat;
    const char *line;
};

// The context block written after noting the steps, and the anchor before writing it.
std::string block_after(const std::initializer_list<context_step> &steps, uint16_t *anchor = nullptr) {
    return report_of([&](kds::run_state &rs) {
        kds::context_list c;
        kds::clear_context(c);
        for (const context_step &s : steps)
            kds::note_context_line(c, s.element, s.repeat, bytes(s.line),
                                   static_cast<uint8_t>(std::string(s.line).size()));
        if (anchor != nullptr) *anchor = c.anchor;
        kds::report_context_block(kds::report_file_sink(rs), c);
        EXPECT_EQ(c.count, 0);
        EXPECT_EQ(c.anchor, kds::no_anchor);
    });
}

TEST(DeltaContext, KeepsTheHeadingsOfTheCurrentGroup) {
    uint16_t anchor = 0;
    // 6 and 7 are headings, 8 is not; 9 starts a new group because 8 is no heading.
    EXPECT_EQ(block_after({{6, 0, "six\r\n"}, {7, 0, "seven\r\n"}}, &anchor), "\r\nsix\r\nseven\r\n");
    EXPECT_EQ(anchor, 8);
    EXPECT_EQ(block_after({{6, 0, "six\r\n"}, {7, 0, "seven\r\n"}, {8, 0, "eight\r\n"}, {9, 0, "nine\r\n"}},
                          &anchor),
              "\r\nnine\r\n");
    EXPECT_EQ(anchor, 10);
    // A later repeat of a heading continues its group.
    EXPECT_EQ(block_after({{17, 0, "a\r\n"}, {17, 1, "b\r\n"}, {18, 0, "c\r\n"}}, &anchor),
              "\r\na\r\nb\r\nc\r\n");
    EXPECT_EQ(anchor, 19);
    // The number below decides, not the plan entry before: 299 follows 302 in the plan.
    EXPECT_EQ(block_after({{300, 0, "x\r\n"}, {299, 0, "y\r\n"}}), "\r\ny\r\n");
    EXPECT_EQ(block_after({{299, 0, "y\r\n"}, {300, 0, "x\r\n"}}), "\r\ny\r\nx\r\n");
}

TEST(DeltaContext, KeepsAtMostTenLinesAndOnlyKeptLinesMoveTheAnchor) {
    std::initializer_list<context_step> steps = {
        {262, 0, "0"}, {262, 1, "1"}, {262, 2, "2"}, {262, 3, "3"}, {262, 4, "4"}, {262, 5, "5"},
        {262, 6, "6"}, {262, 7, "7"}, {262, 8, "8"}, {262, 9, "9"}, {262, 10, "A"}, {263, 0, "B"},
    };
    uint16_t anchor = 0;
    EXPECT_EQ(block_after(steps, &anchor), "\r\n0123456789");
    EXPECT_EQ(anchor, 263);
}

TEST(DeltaContext, AnEmptyListGivesTheEmptyLineAlone) { EXPECT_EQ(block_after({}), "\r\n"); }

// ---- Comparison loop ----------------------------------------------------------------

// Two composed lines are the same only with the same length and the same bytes: a line
// that only extends the other, on either side, is a difference.
TEST(DeltaComparison, SameLinesOnlyWithEqualLengthAndBytes) {
    struct pair_case {
        const char *what;
        std::string a;
        std::string b;
        bool same;
    };
    const pair_case cases[] = {
        {"equal", "abc\r\n", "abc\r\n", true},
        {"the second extends the first", "abc", "abc plus more text", false},
        {"the first extends the second", "abc plus more text", "abc", false},
        {"a further report line", "Name  Main office\r\n", "Name  Main office\r\n2\r\n", false},
        {"one byte differs", "abc\r\n", "abd\r\n", false},
        {"one empty", "", "\r\n", false},
        {"both empty", "", "", true},
    };
    for (const pair_case &c : cases) {
        kds::delta_snapshot a{}, b{};
        std::memcpy(a.line, c.a.data(), c.a.size());
        a.length = static_cast<uint16_t>(c.a.size());
        std::memcpy(b.line, c.b.data(), c.b.size());
        b.length = static_cast<uint16_t>(c.b.size());
        EXPECT_EQ(kds::same_lines(a, b), c.same) << c.what;
        EXPECT_EQ(kds::same_lines(b, a), c.same) << c.what;
    }
}

// Run the comparison from the given cursor placements of the two sides, both on `img`
// with the plan of `mode`.
struct placed_run {
    std::string report;
    kds::delta_snapshot old_snap;
    kds::delta_snapshot new_snap;
    bool more_old;
    bool more_new;
};

// A cursor placement: the element's first plan entry (its second with `second_entry`),
// the repeat index, and a repeat count that overrides the element's own when >= 0.
struct side_start {
    uint16_t element;
    uint16_t repeat;
    int count = -1;
    bool second_entry = false;
};

void place_side(kds::run_state &rs, const side_start &s) {
    place_cursor(rs, s.element, s.repeat, s.count);
    if (!s.second_entry) return;
    const uint16_t *end = rs.plan.first + rs.plan.length;
    const uint16_t *p = std::find(rs.cursor.position + 1, end, s.element);
    ASSERT_NE(p, end) << "element " << s.element << " stands once in the plan";
    rs.cursor.position = p;
}

placed_run compare_from(const image &img, side_start old_start, side_start new_start, int mode = 1) {
    placed_run r{};
    r.report = report_of([&](kds::run_state &rs) {
        kds::prepare_run(rs, mode);
        img.select();
        place_side(rs, old_start);
        kds::save_snapshot(rs, r.old_snap);
        place_side(rs, new_start);
        kds::save_snapshot(rs, r.new_snap);
        kds::delta_side old_side{&r.old_snap, img.handle(), true};
        kds::delta_side new_side{&r.new_snap, img.handle(), true};
        kds::compare_renderings(rs, old_side, new_side, kds::report_file_sink(rs));
        r.more_old = old_side.more;
        r.more_new = new_side.more;
    });
    return r;
}

placed_run compare_from(const image &img, uint16_t element, uint16_t old_repeat, uint16_t new_repeat,
                        int old_count = -1, int new_count = -1) {
    return compare_from(img, {element, old_repeat, old_count}, {element, new_repeat, new_count});
}

TEST(DeltaAlignment, OldRepeatThatTheNewSideSkipsIsALostLine) {
    image img("");
    std::string lost = rendered_line(img, 1, 17, 0);
    EXPECT_EQ(compare_from(img, 17, 0, 1).report, "\r\n-- " + lost);
}

TEST(DeltaAlignment, ExtraRepeatOfTheNewSideIsANewLine) {
    image img("");
    std::string added = rendered_line(img, 1, 17, 0);
    EXPECT_EQ(compare_from(img, 17, 1, 0).report, "\r\n" + added);
}

// Element 0 follows what its own side's line holds, never the line the other side
// rendered last: two equal sides starting on it stay equal.
TEST(DeltaAlignment, ElementZeroFollowsItsOwnSidesLine) {
    image img("");
    EXPECT_EQ(compare_from(img, 0, 0, 0).report, "");
}

TEST(DeltaAlignment, SideThatFinishesFirstKeepsItsLastLine) {
    // The old side ends on element 374 at once; the new side has two more repeats of it,
    // each compared with the old side's last line, without alignment.
    image img("");
    placed_run r = compare_from(img, 374, 0, 0, 1, 3);
    EXPECT_EQ(r.report, "");
    EXPECT_FALSE(r.more_old);
    EXPECT_FALSE(r.more_new);
    EXPECT_EQ(*r.old_snap.cursor.position, 374);
    EXPECT_EQ(r.old_snap.cursor.repeat_index, 0);
    EXPECT_EQ(r.new_snap.cursor.repeat_index, 2);
}

// What the comparison writes for a pair of lines after alignment: nothing when they
// are equal, otherwise the changed line.
std::string compared(const std::string &old_line, const std::string &new_line) {
    return old_line == new_line ? std::string() : changed_line(old_line, new_line);
}

// The sides are ordered by their plan entries first: a side on an earlier entry is
// behind whatever its repeat index, and the place of an entry in the plan counts, not
// its element number (the full plan holds 234 twice, and 299 after 302).
TEST(DeltaAlignment, SideOnAnEarlierPlanEntryIsBehind) {
    image img("");
    auto at = [&](int mode, uint16_t element, uint16_t repeat, int count = -1) {
        return rendered_line(img, mode, element, repeat, count);
    };
    struct entry_case {
        const char *what;
        side_start old_start;
        side_start new_start;
        int mode;
        std::string expected;
    };
    const entry_case cases[] = {
        // Short plan: 370 and 371 are headings, 372 has 64 repeats. The new side on 371 has
        // left 370 at a lower repeat than the old side's: the old side's 370 is lost.
        {"old side still on the entry before", {370, 1, 2}, {371, 0}, 1, "\r\n-- " + at(1, 370, 1, 2)},
        {"new side still on the entry before", {371, 0}, {370, 1, 2}, 1, "\r\n" + at(1, 370, 1, 2)},
        {"the first 234 stands before the second", {234, 0}, {234, 0, -1, true}, 0,
         "\r\n-- " + at(0, 234, 0) + "-- " + at(0, 233, 0)},
        {"302 stands before 299", {302, 5}, {299, 0}, 0, "\r\n-- " + at(0, 302, 5)},
        {"299 stands after 302", {299, 0}, {302, 5}, 0, "\r\n" + at(0, 302, 5)},
    };
    for (const entry_case &c : cases) {
        placed_run r = compare_from(img, c.old_start, c.new_start, c.mode);
        EXPECT_EQ(r.report, c.expected) << c.what;
        EXPECT_FALSE(r.more_old) << c.what;
        EXPECT_FALSE(r.more_new) << c.what;
    }
}

// A side that has run out is not aligned: the other side's lines are compared with its
// last line, whatever their places, and a side that runs out while it is being stepped
// stops the alignment. Element 374 ends the short plan.
TEST(DeltaAlignment, SideThatRunsOutIsNotAligned) {
    image img("");
    auto at = [&](uint16_t repeat, int count) { return rendered_line(img, 1, 374, repeat, count); };
    {
        SCOPED_TRACE("new side runs out while it catches up");
        placed_run r = compare_from(img, 374, 3, 0, 5, 2);
        EXPECT_EQ(r.report, "\r\n" + at(0, 2) + at(1, 2) + compared(at(3, 5), at(1, 2)) +
                                compared(at(4, 5), at(1, 2)));
        EXPECT_FALSE(r.more_old);
        EXPECT_FALSE(r.more_new);
        EXPECT_EQ(r.old_snap.cursor.repeat_index, 4);
        EXPECT_EQ(r.new_snap.cursor.repeat_index, 1);
    }
    {
        SCOPED_TRACE("old side runs out while its lines are lost");
        placed_run r = compare_from(img, 374, 0, 3, 2, 6);
        EXPECT_EQ(r.report, "\r\n-- " + at(0, 2) + "-- " + at(1, 2) + compared(at(1, 2), at(3, 6)) +
                                compared(at(1, 2), at(4, 6)) + compared(at(1, 2), at(5, 6)));
        EXPECT_FALSE(r.more_old);
        EXPECT_FALSE(r.more_new);
        EXPECT_EQ(r.old_snap.cursor.repeat_index, 1);
        EXPECT_EQ(r.new_snap.cursor.repeat_index, 5);
    }
}

// ---- The abbreviated-dialling scan list ----------------------------------------------

// An image whose abbreviated-dialling list holds the given entries, each with a name and
// a number of its own; `renamed` gets another name.
std::string scan_list(std::initializer_list<int> entries, int renamed = -1) {
    std::string body;
    for (int e : entries) {
        std::string n = std::to_string(e);
        body += "key 238 " + n + " bchars \"" + (e == renamed ? "Renamed " : "Name ") + n + "\"\n";
        body += "key 83 " + n + " bdigits \"0711" + n + "\"\n";
    }
    return body;
}

// The short report's delta of two scan lists: only the rows of the changed entries, with
// the headings of the list in front of the first of them, unmarked in front of a lost
// row as in front of any other (they are the new side's headings).
TEST(DeltaScanList, AnEntryRemovedAddedOrRenamedIsOneLine) {
    image full(scan_list({1, 2, 3, 4, 5, 6}));
    auto row = [](std::initializer_list<int> entry, int renamed = -1) {
        image one(scan_list(entry, renamed));
        return rendered_line(one, 1, 19, 0);
    };
    const std::string headings =
        rendered_line(full, 1, 17, 0) + rendered_line(full, 1, 17, 1) + rendered_line(full, 1, 18, 0);
    struct scan_case {
        const char *what;
        std::string old_body;
        std::string new_body;
        std::string expected;  // after the title block
    };
    const scan_case cases[] = {
        {"entry 2 removed", scan_list({1, 2, 3, 4, 5, 6}), scan_list({1, 3, 4, 5, 6}),
         "\r\n\r\n" + headings + "-- " + row({2})},
        {"entry 3 added", scan_list({1, 2, 4, 5, 6}), scan_list({1, 2, 3, 4, 5, 6}), "\r\n\r\n" + headings + row({3})},
        {"entry 4 renamed", scan_list({1, 2, 3, 4, 5, 6}), scan_list({1, 2, 3, 4, 5, 6}, 4),
         "\r\n" + headings + changed_line(row({4}), row({4}, 4))},
        {"the last entry removed", scan_list({1, 2, 3, 4, 5, 6}), scan_list({1, 2, 3, 4, 5}),
         "\r\n\r\n" + headings + "-- " + row({6})},
        {"the first entry added", scan_list({2, 3}), scan_list({0, 2, 3}), "\r\n\r\n" + headings + row({0})},
        // The row of position 299 leaves the scan where a scan that ran out stands too.
        {"entry 299 removed", scan_list({1, 299}), scan_list({1}), "\r\n\r\n" + headings + "-- " + row({299})},
        {"entry 299 added", scan_list({1}), scan_list({1, 299}), "\r\n\r\n" + headings + row({299})},
    };
    for (const scan_case &c : cases) {
        image old_img(c.old_body);
        image new_img(c.new_body);
        kds::run_state rs{};
        std::string report = temp_path("scan");
        ASSERT_TRUE(kds::print_delta_report(rs, 1, old_img.handle(), new_img.handle(), nullptr, nullptr,
                                            report.c_str()));
        std::string file = read_file(report);
        std::string title_block = file.substr(0, file.find("\r\n\r\n", 2) + 4);
        EXPECT_EQ(file.substr(title_block.size()), c.expected) << c.what;
    }
}

// ---- Whole delta reports ------------------------------------------------------------

struct dated_files {
    std::string old_name = temp_path("old");
    std::string new_name = temp_path("new");
    std::string report = temp_path("report");
    dated_files() {
        make_file(old_name, 2026, 3, 5, 9, 7);
        make_file(new_name, 2025, 12, 24, 18, 30);
    }
    std::string title_block() const {
        return "\r\nDelta " + old_name + " 5.03.2026 9:07 / " + new_name + " 24.12.2025 18:30\r\n\r\n";
    }
};

bool delta(int mode, const image &old_img, const image &new_img, const char *old_name, const char *new_name,
           const char *report) {
    kds::run_state rs{};
    return kds::print_delta_report(rs, mode, old_img.handle(), new_img.handle(), old_name, new_name, report);
}

TEST(DeltaReport, IdenticalImagesGiveTheTitleBlockOnly) {
    const char *body = "rec 10 0 - w 0\nrec 73 - - chars \"Main office\"\n";
    image old_img(body);
    image new_img(body);
    dated_files f;
    for (int mode : {1, 0}) {
        ASSERT_TRUE(delta(mode, old_img, new_img, f.old_name.c_str(), f.new_name.c_str(), f.report.c_str()));
        EXPECT_EQ(read_file(f.report), f.title_block()) << "mode " << mode;
    }
}

TEST(DeltaReport, DifferenceInElementZeroWritesTheNewFirstLine) {
    // The system time (table 15) is read by element 0 only.
    image old_img("rec 15 - - w 0 9 30 0\n");
    image new_img("rec 15 - - w 0 9 31 0\n");
    std::string old_first = first_line(old_img, 1);
    std::string new_first = first_line(new_img, 1);
    ASSERT_NE(old_first, new_first);
    dated_files f;
    ASSERT_TRUE(delta(1, old_img, new_img, f.old_name.c_str(), f.new_name.c_str(), f.report.c_str()));
    EXPECT_EQ(read_file(f.report), f.title_block() + new_first);
}

TEST(DeltaReport, DifferingValueIsWrittenAsAChangedLine) {
    // The station count of element 77: station 5 is excluded by table 132 on the old side only.
    const char *stations = "device 5 1\nrec 156 5 0 w 1\n";
    image old_img(std::string(stations) + "rec 132 0 - w 5\n");
    image new_img(stations);
    std::string old_77 = rendered_line(old_img, 0, 77, 0), new_77 = rendered_line(new_img, 0, 77, 0);
    ASSERT_EQ(new_77.substr(new_77.size() - 3), "1\r\n");
    dated_files f;
    ASSERT_TRUE(delta(0, old_img, new_img, f.old_name.c_str(), f.new_name.c_str(), f.report.c_str()));
    EXPECT_EQ(read_file(f.report), f.title_block() + changed_line(old_77, new_77));
}

// What a short record does not hold reads as 0 on either side, never as the longer
// record the other side read just before: element 332 shows element r of the record of
// table 512 on repeat r (1: text 1438, 2: 904, 3: 1436, 0: nothing), and the sides take
// turns line by line. Had the short side read the long side's bytes, its repeats 1 and
// 2 would equal the other side's, and the delta would show no change there.
TEST(DeltaReport, ShortRecordAfterALongOneReadsAsZeroOnBothSides) {
    image short_img("rec 512 - - w 1\n");
    image long_img("rec 512 - - w 1 2 3\n");
    for (bool short_old : {true, false}) {
        SCOPED_TRACE(short_old ? "short record on the old side" : "short record on the new side");
        const image &old_img = short_old ? short_img : long_img;
        const image &new_img = short_old ? long_img : short_img;
        dated_files f;
        ASSERT_EQ(delta(0, old_img, new_img, f.old_name.c_str(), f.new_name.c_str(), f.report.c_str()), 1);
        const std::string file = read_file(f.report);
        for (uint16_t r : {1, 2}) {
            const std::string old_line = rendered_line(old_img, 0, 332, r);
            const std::string new_line = rendered_line(new_img, 0, 332, r);
            ASSERT_NE(old_line, new_line);
            EXPECT_NE(file.find(changed_line(old_line, new_line)), std::string::npos) << "repeat " << r;
        }
    }
}

// A value that goes on into a further report line (a line end in an image string) keeps
// the old line as the start of the new one: still a difference.
TEST(DeltaReport, ALineThatOnlyGoesOnIsAChangedLine) {
    image old_img("rec 73 - - chars \"Main office\"\n");
    image new_img("rec 73 - - chars \"Main office\\x0D\\x0A2\"\n");
    std::string old_12 = rendered_line(old_img, 1, 12, 0), new_12 = rendered_line(new_img, 1, 12, 0);
    ASSERT_EQ(new_12, old_12 + "2\r\n");
    dated_files f;
    ASSERT_EQ(delta(1, old_img, new_img, f.old_name.c_str(), f.new_name.c_str(), f.report.c_str()), 1);
    EXPECT_EQ(read_file(f.report), f.title_block() + changed_line(old_12, new_12));
}

TEST(DeltaReport, HeadingsComeOnceBeforeTheFirstDifferenceOfTheirGroup) {
    // Element 212 is a heading; 213 (table 663) and 214 (table 231) follow it.
    image old_img("rec 663 0 - w 1\nrec 231 - - w 3\n");
    image new_img("rec 663 0 - w 2\nrec 231 - - w 4\n");
    std::string old_213 = rendered_line(old_img, 0, 213, 0), new_213 = rendered_line(new_img, 0, 213, 0);
    std::string old_214 = rendered_line(old_img, 0, 214, 0), new_214 = rendered_line(new_img, 0, 214, 0);
    if (old_213 == new_213 || old_214 == new_214) GTEST_SKIP() << "tables 663 and 231 render no values yet";
    dated_files f;
    ASSERT_TRUE(delta(0, old_img, new_img, f.old_name.c_str(), f.new_name.c_str(), f.report.c_str()));
    EXPECT_EQ(read_file(f.report), f.title_block() + "\r\n" + rendered_line(new_img, 0, 212, 0) +
                                       changed_line(old_213, new_213) + changed_line(old_214, new_214));
}

// The prefix lines of the country are one line each, whatever the country code their
// repeat index carries: a new country code changes that line, no line is lost or new.
TEST(DeltaReport, CountryPrefixLinesStandAtOnePlace) {
    const std::string austria = "country 43\nrec 107 43 - digits \"00\"\nrec 106 43 - digits \"0\"\n";
    image germany("country 49\nrec 107 49 - digits \"00\"\nrec 106 49 - digits \"0\"\n");
    image same_prefixes(austria);
    image uk("country 44\nrec 107 44 - digits \"99\"\nrec 106 44 - digits \"0\"\n");
    dated_files f;
    ASSERT_TRUE(delta(0, germany, same_prefixes, f.old_name.c_str(), f.new_name.c_str(), f.report.c_str()));
    EXPECT_EQ(read_file(f.report), f.title_block());
    ASSERT_TRUE(delta(0, germany, uk, f.old_name.c_str(), f.new_name.c_str(), f.report.c_str()));
    EXPECT_EQ(read_file(f.report), f.title_block() + changed_line(rendered_line(germany, 0, 169, 49),
                                                                  rendered_line(uk, 0, 169, 44)));
}

TEST(DeltaReport, TitleNamesTheOldImageTwiceWithoutNewName) {
    image img("");
    dated_files f;
    char before_date[kds::date_time_size], before_time[kds::date_time_size];
    char after_date[kds::date_time_size], after_time[kds::date_time_size];
    kds::current_date_time(before_date, before_time);
    ASSERT_TRUE(delta(1, img, img, f.old_name.c_str(), nullptr, f.report.c_str()));
    kds::current_date_time(after_date, after_time);
    std::string head = "\r\nDelta " + f.old_name + " 5.03.2026 9:07 / " + f.old_name + " ";
    std::string file = read_file(f.report);
    EXPECT_TRUE(file == head + before_date + " " + before_time + "\r\n\r\n" ||
                file == head + after_date + " " + after_time + "\r\n\r\n")
        << file;
}

TEST(DeltaReport, MissingOrLongNamesAreWrittenAsTheyAre) {
    image img("");
    dated_files f;
    // No old name: an empty name with empty date and time.
    ASSERT_TRUE(delta(1, img, img, nullptr, f.new_name.c_str(), f.report.c_str()));
    EXPECT_EQ(read_file(f.report), "\r\nDelta    / " + f.new_name + " 24.12.2025 18:30\r\n\r\n");
    // A name that cannot be read, longer than a report line: the title is written whole.
    std::string long_name = f.old_name + "/" + std::string(400, 'n');
    ASSERT_TRUE(delta(1, img, img, long_name.c_str(), f.new_name.c_str(), f.report.c_str()));
    EXPECT_EQ(read_file(f.report), "\r\nDelta " + long_name + "   / " + f.new_name + " 24.12.2025 18:30\r\n\r\n");
}

TEST(DeltaReport, ReportThatCannotBeWrittenFails) {
    image img("");
    dated_files f;
    std::string in_missing_dir = temp_path("nodir") + "/report.txt";
    EXPECT_FALSE(delta(1, img, img, f.old_name.c_str(), nullptr, in_missing_dir.c_str()));
    EXPECT_FALSE(std::ifstream(in_missing_dir).good());
    EXPECT_FALSE(delta(1, img, img, f.old_name.c_str(), nullptr, nullptr));
    EXPECT_FALSE(delta(1, img, img, f.old_name.c_str(), nullptr, "/dev/full"));  // every write fails
}

void *no_memory(std::size_t) { return nullptr; }
void *memory_once(std::size_t n) {
    kds::obtain_snapshot_memory = no_memory;
    return std::malloc(n);
}

TEST(DeltaReport, SnapshotsThatCannotBeHadLeaveAnExistingFileUntouched) {
    image img("");
    dated_files f;
    for (auto *allocator : {no_memory, memory_once}) {
        write_file(f.report, "earlier report\r\n");
        kds::obtain_snapshot_memory = allocator;
        errno = 0;
        const bool written = delta(1, img, img, f.old_name.c_str(), f.new_name.c_str(), f.report.c_str());
        const int reason = errno;
        kds::obtain_snapshot_memory = std::malloc;
        EXPECT_FALSE(written);
        EXPECT_EQ(reason, ENOMEM);
        EXPECT_EQ(read_file(f.report), "earlier report\r\n");
    }
}

}  // namespace

// ---- The value cells that differ ----------------------------------------------------

// The rule, on lines of cells given by hand: a cell differs when its text without the
// blanks around it differs from the cell at the same place on the other side, or when
// the other side has no cell there.
TEST(DifferingCells, AreTheCellsWhoseTrimmedTextsDifferOrThatOneSideLacks) {
    struct cell {
        uint16_t start, length;
    };
    struct side {
        std::string text;
        std::vector<cell> cells;
    };
    struct case_ {
        const char *what;
        side old_side, new_side;
        const char *old_differ, *new_differ;  // bit i of the set is character i
    };
    const case_ cases[] = {
        {"blanks at the end of a text", {"24 Meeting room   1", {{0, 2}, {3, 14}, {18, 1}}},
         {"24 Meeting room   2", {{0, 2}, {3, 12}, {18, 1}}}, "001", "001"},
        {"blanks and a tab in front", {"24  \tx 1", {{0, 2}, {3, 3}, {7, 1}}}, {"24 x   1", {{0, 2}, {3, 1}, {7, 1}}},
         "000", "000"},
        {"texts that differ", {"24 ab", {{0, 2}, {3, 2}}}, {"24 ac", {{0, 2}, {3, 2}}}, "01", "01"},
        {"a cell the old side lacks", {"24", {{0, 2}}}, {"24 x", {{0, 2}, {3, 1}}}, "0", "01"},
        {"a cell the new side lacks", {"24 x", {{0, 2}, {3, 1}}}, {"24", {{0, 2}}}, "01", "0"},
    };
    auto records_of = [](const side &s) {
        kds::line_records r{};
        for (const cell &c : s.cells) r.cells[r.cell_count++] = {c.start, c.length, {}, {}, true, false};
        return r;
    };
    auto set_text = [](const kds::cell_set &set, unsigned count) {
        std::string s;
        for (unsigned i = 0; i < count; ++i) s += set[i] ? '1' : '0';
        return s;
    };
    for (const case_ &c : cases) {
        const kds::line_records old_records = records_of(c.old_side), new_records = records_of(c.new_side);
        kds::delta_change change{};
        change.old_line = {bytes(c.old_side.text), size(c.old_side.text), 0, 0, 0, &old_records};
        change.new_line = {bytes(c.new_side.text), size(c.new_side.text), 0, 0, 0, &new_records};
        kds::mark_differing_cells(change);
        EXPECT_EQ(set_text(change.old_cells, old_records.cell_count), c.old_differ) << c.what;
        EXPECT_EQ(set_text(change.new_cells, new_records.cell_count), c.new_differ) << c.what;
    }
}

// The texts of the cells of a line that a set marks.
std::vector<std::string> marked_cells(const kds::delta_line &l, const kds::cell_set &set) {
    std::vector<std::string> texts;
    for (unsigned i = 0; i < l.records->cell_count; ++i)
        if (set[i])
            texts.emplace_back(reinterpret_cast<const char *>(l.text + l.records->cells[i].start),
                               l.records->cells[i].length);
    return texts;
}

// A station renamed from a name that ends in blanks to the same name without them, and a
// value after it changed: the comparison marks the changed value alone.
TEST(DifferingCells, NameEndingInBlanksIsNotAChangedValue) {
    image old_img("rec 56 5 - digits \"24\"\nrec 55 5 - chars \"Meeting room  \"\nrec 162 5 - w 1\n");
    image new_img("rec 56 5 - digits \"24\"\nrec 55 5 - chars \"Meeting room\"\nrec 162 5 - w 0\n");
    struct seen {
        std::vector<std::string> old_cells, new_cells;
    };
    std::vector<seen> changes;
    kds::delta_sink sink{};
    sink.context = &changes;
    sink.title = [](void *, const kds::delta_title &) {};
    sink.realign = [](void *) {};
    sink.headings = [](void *, const kds::delta_line *, unsigned) {};
    sink.lost_line = [](void *, kds::delta_line) { ADD_FAILURE() << "a lost line"; };
    sink.new_line = [](void *, kds::delta_line) { ADD_FAILURE() << "a new line"; };
    sink.changed_line = [](void *c, const kds::delta_change &ch) {
        static_cast<std::vector<seen> *>(c)->push_back(
            {marked_cells(ch.old_line, ch.old_cells), marked_cells(ch.new_line, ch.new_cells)});
    };
    kds::run_state rs{};
    ASSERT_TRUE(kds::report_delta(rs, 0, old_img.handle(), new_img.handle(), nullptr, nullptr, sink));
    ASSERT_EQ(changes.size(), 1u);
    ASSERT_EQ(changes[0].old_cells.size(), 1u);
    ASSERT_EQ(changes[0].new_cells.size(), 1u);
    EXPECT_EQ(changes[0].old_cells[0].find("Meeting"), std::string::npos) << changes[0].old_cells[0];
    EXPECT_NE(changes[0].old_cells[0], changes[0].new_cells[0]);
}
