// Element captions: the composed bytes and widths of setting lines, column headers,
// two-line headings and column numbers, the captions under feature flags, and the
// elements without caption. The test text library reads "T<number>" for every text, so
// the reference of a path is "T1351", its labels and "T1352".
#include <gtest/gtest.h>

#include <string>

#include "captions/caption_table.h"
#include "captions/captions.h"
#include "output/line_buffer.h"
#include "test_support.h"

namespace {

using kds::run_state;

// The reference of a path whose labels, written one after the other, are `labels`.
std::string ref(const std::string &labels) { return "T1351" + labels + "T1352"; }

// s cut or padded with spaces to exactly w columns.
std::string col(std::string s, std::size_t w) {
    s.resize(w, ' ');
    return s;
}

// Numbers first..last as two digits ("01") or as a space and the digit (" 1") or as
// one digit, each followed by k spaces.
std::string numbers(unsigned first, unsigned last, unsigned k, int digits) {
    std::string out;
    for (unsigned i = first; i <= last; ++i) {
        std::string n = std::to_string(i);
        if (digits == 2 && n.size() < 2) n = "0" + n;
        if (digits == 0 && n.size() < 2) n = " " + n;
        out += n + std::string(k, ' ');
    }
    return out;
}

std::string compose(run_state &rs, uint16_t element, uint16_t repeat, int count = -1) {
    kds_test::place_cursor(rs, element, repeat, count);
    rs.line_len = 0;
    kds::compose_caption(rs);
    return kds_test::line(rs);
}

struct caption_case {
    const char *what;
    uint16_t element;
    uint16_t repeat;
    int count;  // repeat count put on the cursor, -1 for the element's own
    std::string expected;
    unsigned width;  // line_len, line ends inside the caption included
};

TEST(Caption, ComposesTheCaptionOfEachShape) {
    const caption_case cases[] = {
        {"title line of the report", 0, 0, -1, "T501/T500:", 10},
        {"setting line whose text has no menu entry", 23, 0, -1, col("T1060", 40), 40},
        {"column numbers 01 to 08 after text 568", 93, 0, -1, col("T568", 7) + numbers(1, 8, 5, 2), 63},
        {"digits 1 to 4, repeat 0", 101, 0, 4, col("T577", 10) + numbers(1, 4, 6, 1), 38},
        {"digits 1 to 4, repeat 3: same caption", 101, 3, 4, col("T577", 10) + numbers(1, 4, 6, 1), 38},
        {"three 40-column titles", 152, 0, -1, col("T1659", 40) + col("T1657", 40) + col("T1658", 40), 120},
        {"grid title, repeat 0", 357, 0, -1, "T565 " + col(ref("2052131"), 35), 40},
        {"grid columns 01 to 16, repeat 1", 357, 1, -1, col("T1235", 10) + numbers(1, 16, 2, 2), 74},
        {"two-line heading of 49, repeat 0", 49, 0, -1,
         "T557   T487\r\n       " + col("T444", 20) + " " + ref("151"), 54},
        {"column digits of 49, repeat 1", 49, 1, -1, "       " + numbers(1, 8, 2, 0), 39},
        {"two-line heading of 51, repeat 0", 51, 0, -1,
         "T557   T487\r\n       " + col("T445", 20) + " " + ref("152"), 54},
        {"column digits of 51, repeat 1", 51, 1, -1, "       " + numbers(1, 8, 2, 0), 39},
        {"setting line, then the column titles on a second line", 177, 0, -1,
         "T505 " + col(ref("2041"), 35) + "\r\n" + col("T1257", 6) + col("T633", 19), 67},
        {"reference of 580 searched after 580", 272, 0, -1,
         std::string(11, ' ') + col(ref("271"), 20) + col(ref("272"), 24) + ref("273"), 68},
    };
    kds_test::image img{""};
    run_state rs = kds_test::prepared_run();
    for (const caption_case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(compose(rs, c.element, c.repeat, c.count), c.expected);
        EXPECT_EQ(rs.line_len, c.width);
    }
}

// The caption is appended after what the line already holds and is not ended.
TEST(Caption, AppendsAtTheLineLengthWithoutEndingTheLine) {
    kds_test::image img{""};
    run_state rs = kds_test::prepared_run();
    kds_test::place_cursor(rs, 0, 0);
    rs.line_len = 0;
    kds::end_line(rs);
    kds::compose_caption(rs);
    EXPECT_EQ(kds_test::line(rs), "\r\nT501/T500:");
}

// Every setting line fills exactly its 40-column field, whether its text is in the
// menu tree or not.
TEST(Caption, EverySettingLineIsFortyColumns) {
    kds_test::image img{""};
    run_state rs = kds_test::prepared_run();
    for (const auto &s : kds::caption_table::setting_lines) {
        std::string line = compose(rs, s.element, 0);
        EXPECT_EQ(line.size(), 40u) << "element " << s.element;
        EXPECT_EQ(line.rfind("T" + std::to_string(s.text) + " ", 0), 0u) << "element " << s.element << ": " << line;
    }
}

TEST(Caption, ElementsWithoutCaptionWriteNothing) {
    kds_test::image img{""};
    run_state rs = kds_test::prepared_run();
    for (uint16_t e : kds::caption_table::uncaptioned_elements) {
        EXPECT_EQ(compose(rs, e, 0), "") << "element " << e;
        EXPECT_EQ(rs.line_len, 0u);
    }
}

// Elements 119 and 120 follow feature flag 2, elements 197 and 198 feature flag 3: set
// when record (n, no index) of table 577 exists with a nonzero first word.
TEST(Caption, FeatureFlagsDecideTheCaptionsOf119To198) {
    const std::string c119 = col("T558", 6) + col("T458", 20);
    const std::string c120 = "      " + ref("1621");
    const std::string c197 = col("T558", 6) + col("T1480", 20);
    const std::string c198 = "      " + ref("216");
    struct flag_case {
        const char *image;
        bool flag2;
        bool flag3;
    };
    const flag_case cases[] = {
        {"", false, false},
        {"rec 577 2 - w 0\nrec 577 3 - w 0\n", false, false},
        {"rec 577 2 - w 1\n", true, false},
        {"rec 577 3 - w 7\n", false, true},
        {"rec 577 2 - w 1\nrec 577 3 - w 1\n", true, true},
    };
    for (const flag_case &c : cases) {
        SCOPED_TRACE(c.image);
        kds_test::image img{c.image};
        run_state rs = kds_test::prepared_run();
        EXPECT_EQ(compose(rs, 119, 0), c.flag2 ? c119 : "");
        EXPECT_EQ(compose(rs, 120, 0), c.flag2 ? c120 : "");
        EXPECT_EQ(compose(rs, 197, 0), c.flag3 ? c197 : "");
        EXPECT_EQ(compose(rs, 198, 0), c.flag3 ? c198 : "");
        EXPECT_EQ(rs.line_len, c.flag3 ? c198.size() : 0u);
    }
}

// The flag is read from the selected image at every call, not kept by the run.
TEST(Caption, FeatureFlagIsReadAtEveryCall) {
    kds_test::image clear{""};
    kds_test::image set{"rec 577 2 - w 1\n"};
    run_state rs = kds_test::prepared_run();
    clear.select();
    EXPECT_EQ(compose(rs, 119, 0), "");
    set.select();
    EXPECT_EQ(compose(rs, 119, 0), col("T558", 6) + col("T458", 20));
    clear.select();
    EXPECT_EQ(compose(rs, 119, 0), "");
}

}  // namespace
