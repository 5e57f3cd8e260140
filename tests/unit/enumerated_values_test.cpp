// Enumerated values through format_table_value: one value of every table against its text
// number, form and result, the other-values rules, and the tables whose value is not
// element 0 (512) or shows another table (24). Every text of the test library reads
// "T<number>", so text 616 prints "T616" and returns 4.
#include <gtest/gtest.h>

#include <string>

#include "formatters/table_value.h"
#include "test_support.h"

namespace {

using kds_test::line;

// Expected results besides constants: the characters printed, or the read count.
constexpr int P = -1;  // printed: the length of the text appended
constexpr int C = -2;  // count: the read count of the record, 9 in these images
constexpr uint8_t read_count = 9;

struct value_case {
    uint16_t table;
    uint16_t value;  // element 0 of the record
    uint16_t text;   // text number shown, 0 for none
    uint8_t width;   // 0: plain text; otherwise the text (or, for text 0, spaces) fills this many columns
    int result;      // P, C or the constant result
};

// The expected bytes of a case: "T<text>" plain or padded, spaces alone, or nothing.
std::string expected_line(const value_case &c) {
    std::string s = c.text != 0 ? "T" + std::to_string(c.text) : "";
    if (c.width != 0) s.resize(c.width, ' ');
    return s;
}

// One value of every table of the catalogue, and the other values of the rows that
// have them, written out from the catalogue rows.
TEST(EnumeratedValues, EveryTableShowsItsTextAndResult) {
    const value_case cases[] = {
        // Flags 617 / 616: any nonzero value shows 616.
        {25, 0, 617, 0, P}, {27, 1, 616, 0, P}, {28, 2, 616, 0, P}, {29, 0, 617, 0, P}, {50, 0xFFFF, 616, 0, P},
        {98, 0, 617, 0, P}, {99, 7, 616, 0, P}, {127, 0, 617, 0, P}, {202, 1, 616, 0, P}, {208, 0, 617, 0, P},
        {226, 0x100, 616, 0, P}, {227, 0, 617, 0, P}, {261, 1, 616, 0, P}, {406, 0, 617, 0, P},
        {569, 3, 616, 0, P}, {572, 0, 617, 0, P}, {575, 1, 616, 0, P},
        // Flags 660 / 659.
        {105, 0, 660, 0, P}, {162, 1, 659, 0, P}, {221, 0, 660, 0, P}, {258, 2, 659, 0, P}, {266, 0, 660, 0, P},
        {279, 0xFFFF, 659, 0, P}, {313, 0, 660, 0, P}, {384, 1, 659, 0, P}, {388, 0, 660, 0, P},
        {390, 5, 659, 0, P}, {403, 0, 660, 0, P}, {415, 1, 659, 0, P},
        // Flag 594 / 1311.
        {548, 0, 594, 0, P}, {548, 1, 1311, 0, P},
        // Flags 618 / 619: other values show nothing and return the read count.
        {92, 0, 618, 0, P}, {101, 1, 619, 0, P}, {175, 2, 0, 0, C}, {176, 0, 618, 0, P}, {177, 1, 619, 0, P},
        {198, 0, 618, 0, P}, {199, 1, 619, 0, P}, {200, 0xFFFF, 0, 0, C}, {215, 0, 618, 0, P},
        {218, 1, 619, 0, P}, {233, 0, 618, 0, P}, {264, 1, 619, 0, P}, {270, 0, 618, 0, P},
        {308, 1, 619, 0, P}, {383, 0, 618, 0, P}, {391, 1, 619, 0, P}, {400, 0, 618, 0, P},
        {454, 1, 619, 0, P}, {459, 0, 618, 0, P}, {495, 1, 619, 0, P}, {536, 3, 0, 0, C},
        // Two-value tables.
        {91, 1, 723, 0, P}, {91, 2, 0, 0, C}, {196, 0, 728, 0, P}, {223, 1, 782, 0, P}, {224, 0, 783, 0, P},
        {228, 1, 861, 0, P}, {249, 0, 851, 0, P}, {341, 1, 852, 0, P}, {260, 1, 928, 0, P},
        {494, 0, 1126, 0, P}, {494, 2, 0, 0, 0}, {131, 1, 655, 0, P}, {131, 0xFFFF, 0, 0, 0},
        {217, 1, 760, 0, C}, {236, 0, 856, 0, C}, {245, 1, 873, 0, C}, {245, 2, 0, 0, C},
        // Other single tables.
        {10, 9, 923, 20, C}, {10, 26, 336, 20, C},
        {21, 4, 746, 0, P}, {21, 3, 0, 0, C},
        {24, 0, 876, 0, P}, {24, 2, 0, 0, C},
        {45, 1, 599, 20, C}, {45, 2, 0, 0, C},
        {80, 32, 1350, 0, P}, {80, 1, 0, 0, C},
        {128, 2, 640, 0, P}, {128, 3, 0, 0, 0},
        {134, 0, 614, 20, C},
        {141, 8, 464, 23, 23}, {141, 11, 0, 23, 23},
        {171, 5, 1066, 20, 20}, {171, 0, 1514, 20, 20},
        {214, 1, 751, 0, P}, {222, 2, 771, 0, P},
        {225, 1, 797, 0, P}, {225, 2, 1661, 0, P},
        {240, 14, 601, 0, P}, {240, 15, 0, 0, C},
        {265, 0xFFFF, 618, 19, C}, {265, 2, 0, 0, C},
        {271, 2, 901, 0, P}, {271, 3, 898, 0, P},
        {272, 2, 895, 0, P}, {273, 0, 902, 0, P},
        {307, 1, 965, 0, P},
        {312, 24, 1758, 0, P}, {312, 20, 0, 0, C},
        {351, 6, 985, 14, 14}, {351, 0, 0, 0, 0},
        {374, 3, 1062, 0, P}, {375, 2, 1065, 0, P}, {385, 116, 1421, 0, P}, {385, 0, 0, 0, 0},
        {412, 1, 1177, 0, P}, {416, 2, 1145, 0, P},
        {451, 3, 1091, 20, 20}, {451, 0, 0, 20, 20},
        {452, 0xFFFF, 1144, 0, P}, {662, 1, 791, 0, P}, {663, 2, 1343, 0, P}, {664, 0, 0, 0, C},
        {458, 2, 1313, 0, P}, {476, 11, 643, 0, P}, {476, 1, 0, 0, 0}, {477, 43, 641, 0, P},
        {668, 1, 660, 0, C}, {668, 0, 659, 0, C},
        {512, 1, 1438, 0, P}, {512, 4, 0, 0, 0},
    };

    // One record per case, at index 1 + case number, each with read count 9.
    std::string body;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        body += "rec " + std::to_string(cases[i].table) + " " + std::to_string(i + 1) + " - count 9 w " +
                std::to_string(cases[i].value) + "\n";
    kds_test::image img(body);

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const value_case &c = cases[i];
        SCOPED_TRACE("table " + std::to_string(c.table) + " value " + std::to_string(c.value));
        kds::run_state rs = kds_test::prepared_run();
        const uint8_t result = kds::format_table_value(rs, c.table, static_cast<uint16_t>(i + 1), 0xFFFF);
        const std::string expected = expected_line(c);
        EXPECT_EQ(line(rs), expected);
        const int want = c.result == P ? static_cast<int>(expected.size()) : c.result == C ? read_count : c.result;
        EXPECT_EQ(result, want);
    }
}

struct edge_case {
    const char *what;
    const char *image;
    uint16_t table;
    uint16_t repeat;  // repeat index of the cursor
    const char *expected;
    uint8_t result;
};

// The values at the borders of the rows: the report language without a text, the
// spaces and fixed texts of other values, 0xFFFF and values with only the high byte
// set, the read count after a text, the element of the repeat, and table 24 showing
// table 260.
TEST(EnumeratedValues, EdgeValues) {
    const edge_case cases[] = {
        {"language 1 leaves the column empty", "rec 10 - - count 9 w 1", 10, 0, "", 9},
        {"language 27 leaves the column empty", "rec 10 - - count 9 w 27", 10, 0, "", 9},
        {"141: 7 is 23 spaces", "rec 141 - - count 9 w 7", 141, 0, "                       ", 23},
        {"141: 0 is 23 spaces", "rec 141 - - count 9 w 0", 141, 0, "                       ", 23},
        {"141: 0x101 is not 1", "rec 141 - - count 9 w 0x101", 141, 0, "                       ", 23},
        {"171: 8 is 20 spaces", "rec 171 - - count 9 w 8", 171, 0, "                    ", 20},
        {"225: 0xFFFF shows 1661", "rec 225 - - count 9 w 0xFFFF", 225, 0, "T1661", 5},
        {"271: 0xFFFF shows 898", "rec 271 - - count 9 w 0xFFFF", 271, 0, "T898", 4},
        {"flag 617 / 616: 0xFFFF shows 616", "rec 25 - - count 9 w 0xFFFF", 25, 0, "T616", 4},
        {"flag 617 / 616: 0x100 is not 0", "rec 572 - - count 9 w 0x100", 572, 0, "T616", 4},
        {"flag 618 / 619: 0x100 is not 0", "rec 92 - - count 9 w 0x100", 92, 0, "", 9},
        {"217: a text and still the read count", "rec 217 - - count 9 w 0", 217, 0, "T759", 9},
        {"512: repeat 2 shows element 2", "rec 512 - - count 9 w 1 3 2", 512, 2, "T904", 4},
        {"512: repeat 0x101 shows element 1", "rec 512 - - count 9 w 1 3 2", 512, 0x101, "T1436", 5},
        {"512: element 3 of the repeat is 0", "rec 512 - - count 9 w 1 3 2 0", 512, 3, "", 0},
        {"24: 1 without a record of table 260", "rec 24 - - count 9 w 1", 24, 3, "", 0},
        {"24: 1 shows table 260 of the repeat", "rec 24 - - count 9 w 1\nrec 260 3 - count 7 w 1\nrec 260 2 - w 0",
         24, 3, "T928", 4},
        {"24: 1 returns the result of table 260", "rec 24 - - count 9 w 1\nrec 260 3 - count 7 w 5", 24, 3, "", 7},
    };
    for (const edge_case &c : cases) {
        SCOPED_TRACE(c.what);
        kds_test::image img(c.image);
        kds::run_state rs = kds_test::prepared_run();
        rs.cursor.repeat_index = c.repeat;
        EXPECT_EQ(kds::format_table_value(rs, c.table, 0xFFFF, 0xFFFF), c.result);
        EXPECT_EQ(line(rs), c.expected);
    }
}

}  // namespace
