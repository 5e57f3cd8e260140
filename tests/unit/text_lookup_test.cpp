// Texts by number: the report language from table 10, the cut rules of put_text and
// put_text_padded, and texts the library does not have.
#include "output/line_buffer.h"
#include "test_support.h"

namespace {

using kds_test::image;
using kds_test::line;
using kds_test::prepared_run;

TEST(TextLookup, LanguageComesFromRecordZeroOfTable10) {
    struct language_case {
        const char *image;
        const char *text_501;
    };
    const language_case cases[] = {
        {"", "T501"},                     // no record: language 0
        {"rec 10 0 - w 1\n", "Date"},     // language 1
        {"rec 10 1 - w 1\n", "T501"},     // another record does not count
        {"rec 10 0 - w 0x0100\n", "T501"},// byte 0 of the record, not the word
        {"rec 10 0 - w 27\n", "T501"},    // beyond the 27 languages: language 0
        {"rec 10 0 - w 255\n", "T501"},
        {"rec 10 0 - count 1\n", "T501"},  // a record without bytes: byte 0 reads as 0
    };
    for (const language_case &c : cases) {
        image img(c.image);
        kds::run_state rs = prepared_run();
        kds_test::dirty_stack(1);
        kds::put_text(rs, 501);
        EXPECT_EQ(line(rs), c.text_501) << c.image;
    }
}

TEST(TextLookup, PutTextCutsAt48AndStopsAt0xFF) {
    image img("");
    struct put_case {
        uint16_t number;
        std::string expected;
    };
    const put_case cases[] = {
        {1990, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuv"},  // 60 characters: first 48
        {1991, "abc"},
        {1992, ""},
        {4000, ""},  // beyond the text array
    };
    for (const put_case &c : cases) {
        kds::run_state rs = prepared_run();
        EXPECT_EQ(kds::put_text(rs, c.number), c.expected.size()) << c.number;
        EXPECT_EQ(line(rs), c.expected) << c.number;
    }
}

TEST(TextLookup, PutTextPaddedCutsAndPads) {
    image img("");
    struct padded_case {
        uint16_t number;
        uint8_t width;
        std::string expected;
    };
    const padded_case cases[] = {
        {1993, 5, "Seven"},
        {1993, 12, "Seventh     "},
        {1994, 40, "abcdefghijklmnopqrst" + std::string(20, ' ')},  // at most 20 characters
        {1992, 6, "      "},
        {1993, 0, ""},
        {1991, 5, "abc  "},
    };
    for (const padded_case &c : cases) {
        kds::run_state rs = prepared_run();
        kds::put_text_padded(rs, c.number, c.width);
        EXPECT_EQ(line(rs), c.expected) << c.number << "/" << int(c.width);
    }
}

TEST(TextLookup, CopyTextTerminatesOnlyWhenTheLimitLeavesRoom) {
    image img("");
    kds::run_state rs = prepared_run();
    uint8_t buf[8];
    std::fill(std::begin(buf), std::end(buf), '#');
    EXPECT_EQ(kds::copy_text(rs, 1991, 0, buf, 8), 3);
    EXPECT_EQ(buf[3], 0xFF);  // the end byte is copied too
    EXPECT_EQ(buf[4], '#');
    std::fill(std::begin(buf), std::end(buf), '#');
    EXPECT_EQ(kds::copy_text(rs, 1993, 0, buf, 3), 3);
    EXPECT_EQ(buf[3], '#');
}

TEST(TextLookup, UnboundTablesAndTheDeltaTitle) {
    image img("");
    kds::run_state unbound{};
    EXPECT_STREQ(kds::lookup_text(unbound, 501, 0), "");
    EXPECT_STREQ(kds::delta_title_format(unbound), "");
    kds::run_state rs = prepared_run();
    EXPECT_STREQ(kds::delta_title_format(rs), "Delta %s %s %s / %s %s %s");
}

TEST(TextLookup, PutTextNeverPassesTheLineEnd) {
    image img("");
    kds::run_state rs = prepared_run();
    rs.line_len = 120;
    EXPECT_EQ(kds::put_text(rs, 1990), 13);
    EXPECT_EQ(rs.line_len, kds::line_width);
}

}  // namespace
