// Numbers, digit strings and character strings as format_table_value shows them: the
// characters appended and the result, for each kind of row and its edge values.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formatters/number_renderings.h"
#include "formatters/table_value.h"
#include "test_support.h"

namespace {

using kds_test::line;

// One rendering: the record items of `table` at (0, no index), the line it shows and
// the result.
struct value_case {
    uint16_t table;
    const char *items;
    std::string_view shown;
    uint8_t result;
};

// Each case reads its own one-record image (plus `context`, records the rendering reads
// besides its own) into a fresh run.
void check_cases(std::span<const value_case> cases, const char *context = "") {
    for (const value_case &c : cases) {
        const std::string record = "rec " + std::to_string(c.table) + " 0 - " + c.items + "\n";
        SCOPED_TRACE(record);
        kds_test::image img(record + context);
        kds::run_state rs = kds_test::prepared_run();
        EXPECT_EQ(kds::format_table_value(rs, c.table, 0, 0xFFFF), c.result);
        EXPECT_EQ(line(rs), c.shown);
    }
}

// Packed digit strings run to their end code or to the read count; table 96 shows at
// most 4 elements.
TEST(NumberRenderings, DigitStrings) {
    const value_case cases[] = {
        {5, R"(digits "0711*#")", "0711*#", 6},
        {5, R"(digits "")", "", 0},                             // the record exists, the number is empty
        {1123, R"(w 0x12 0xA3 0xE4 0xFF)", "1203 4", 6},        // codes 10 and 14: '0' and a space
        {44, R"(count 2 w 0x12 0x34 0x56 0xFF)", "1234", 4},    // no end code within the read count
        {96, R"(digits "0123456789")", "01234567", 8},
        {96, R"(count 2 w 0x12 0x34 0x56 0xFF)", "1234", 4},    // and never past the read count
    };
    check_cases(cases);
}

// Call numbers: the station index in element 0 names the call number in table 56, shown
// left-aligned in 6 columns. 659 has no test for 0xFFFF and returns the read count.
TEST(NumberRenderings, CallNumbers) {
    const char *stations = R"(
rec 56 5 - digits "4711"
rec 56 6 - digits "1234567"
)";
    const value_case cases[] = {
        {18, "w 5", "4711  ", 6},
        {667, "w 6", "123456", 6},           // seven digits cut to six
        {30, "w 0xFFFF", "------", 6},
        {30, "w 7", "      ", 6},            // a station without a call number
        {659, "count 3 w 5", "4711  ", 3},
        {659, "count 3 w 0xFFFF", "      ", 3},
    };
    check_cases(cases, stations);
}

// Character strings end at an element 0xFFFF, at a low byte 0xFF or after the read count;
// the high byte of an element is ignored. 350 shows a byte below 10 as its digit.
TEST(NumberRenderings, CharacterStrings) {
    const value_case cases[] = {
        {55, R"(chars "Reception")", "Reception", 9},
        {55, R"(count 3 chars "Reception")", "Rec", 3},
        {73, R"(chars "Smith" w 0x00FF chars "x")", "Smith", 5},
        {103, R"(chars "Smith" w 0xFFFF chars "x")", "Smith", 5},
        {108, R"(chars "Sm" w 0x41FF chars "x")", "Sm", 2},
        {110, R"(w 0xFFFF)", "", 0},
        {145, R"(w 0x4141 0x0142)", "AB", 2},
        {350, R"(w 0 9 10 0x41)", "09\nA", 4},
        {349, R"(w 0 9 0x41)", std::string_view("\0\tA", 3), 3},  // a 0 byte does not end the string
    };
    check_cases(cases);
}

// The list of tables that show bytes below 10 as digits, which the image check reads, names
// exactly the tables rendered so.
TEST(NumberRenderings, DigitByteStringTablesAreListed) {
    const kds::rendering digit_bytes = &kds::character_string<kds::char_form::digits_below_10>;
    std::vector<unsigned> rendered;
    for (unsigned t = kds::first_rendered_table; t <= kds::last_rendered_table; ++t)
        if (kds::rendering_of(static_cast<int>(t)) == digit_bytes) rendered.push_back(t);
    EXPECT_EQ(rendered, std::vector<unsigned>(std::begin(kds::digit_byte_string_tables),
                                              std::end(kds::digit_byte_string_tables)));
}

// Small numbers: two digits, units, decimal and hexadecimal forms, each with the
// placeholder and result of its row. value + 1 is formed before the 8-bit conversions.
TEST(NumberRenderings, SmallNumbers) {
    const value_case cases[] = {
        {94, "w 4", " 5", 2},
        {117, "w 9", "10", 2},
        {405, "w 255", " 0", 2},           // 256: low byte 0, tens blanked
        {342, "w 0xFFFF", "", 0},
        {344, "w 4", "05", 2},
        {345, "w 0xFFFF", "-", 1},
        {346, "w 4", "04", 2},
        {418, "w 0xFFFF", "-", 1},
        {376, "count 3 w 4", "04", 3},
        {394, "w 0xFFFF", "95", 1},        // no test for 0xFFFF: low byte 255
        {352, "w 7 12", "0712", 4},
        {352, "w 0xFFFF 12", "-", 1},
        {395, "w 1230", "1230", 1},
        {396, "count 5 w 905", "0905", 5},
        {395, "count 2 w 0xFFFF", "----", 2},
        {229, "w 9", "0", 1},              // the units digit of 10
        {230, "count 4 w 0xFFFF", "-", 4},
        {461, "w 255", "0", 1},
        {347, "w 7", "7", 1},
        {348, "w 0xFFFF", "-", 1},
        {353, "w 1", "-", 1},
        {353, "w 5", "5", 1},
        {353, "w 0xFFFF", "-", 1},
        {144, "w 0x01FF", "255", 3},       // the low byte only
        {152, "w 0", "0", 1},
        {306, "w 42", "42", 2},
        {513, "w 4", "  5", 1},
        {513, "w 998", "999", 3},
        {513, "w 1233", "123", 4},         // four digits: the first three
        {513, "w 0xFFFF", "", 0},
        {515, "w 0x12 0x3F", "123", 2},
        {515, "w 0xF1 0x23", "", 2},
        {515, "count 4 w 0x12 0xF4", "12", 4},
    };
    check_cases(cases);
}

// Table 411: the port number of the table-425 index in element 0, as slot and port + 1
// in four digits; "----" and result 0 when the index names no port.
TEST(NumberRenderings, PortNumber) {
    const char *ports = R"(
rec 425 2 - w 3 4 1
rec 424 3 - w 1
rec 425 4 - w 6 0 7
rec 424 6 - w 3
rec 425 5 - w 0xFFFF
rec 425 7 - w 2 0 0
)";
    const value_case cases[] = {
        {411, "w 2", "0310", 4},     // module type 1: 2 x 4 + 1, + 1
        {411, "w 4", "0608", 4},     // module type 3: Q + 1
        {411, "w 5", "----", 0},     // slot 0xFFFF
        {411, "w 7", "----", 0},     // slot 2 has no module record
        {411, "w 9", "----", 0},     // no record 9 in table 425
        {411, "w 0xFFFF", "----", 0},
    };
    check_cases(cases, ports);
}

// Tables 72 and 250 read a record again for the repeat under the cursor: table 72 on
// element 8, table 250 on element 11; on any other element nothing is shown. The
// result is the read count of the first read.
TEST(NumberRenderings, ReadAgainForTheRepeat) {
    kds_test::image img(R"(
rec 72 1 - w 0
rec 72 2 - w 10000
rec 72 3 - count 2 w 7
rec 250 1 - w 0
rec 250 2 - w 10000
rec 250 3 - count 2 w 7
rec 72 9 - w 5
rec 250 9 - w 6
)");
    struct reread_case {
        uint16_t element;
        uint16_t repeat;
        uint16_t table;
        uint16_t idx1;  // the index of the first read
        const char *shown;
        uint8_t result;
    };
    const reread_case cases[] = {
        {8, 1, 72, 1, "", 1},
        {8, 2, 72, 2, "10000", 1},
        {8, 3, 72, 3, "7", 2},
        {11, 1, 250, 1, "", 1},
        {11, 2, 250, 2, "10000", 1},
        {11, 3, 250, 3, "7", 2},
        {9, 3, 72, 3, "", 2},          // another element
        {12, 3, 250, 3, "", 2},
        {8, 4, 72, 9, "", 1},          // no record for the repeat: a zeroed record, nothing shown
        {11, 9, 72, 9, "6", 1},        // element 11 reads table 250, whichever table is rendered
    };
    for (const reread_case &c : cases) {
        SCOPED_TRACE(testing::Message() << "element " << c.element << " repeat " << c.repeat << " table " << c.table);
        kds::run_state rs = kds_test::prepared_run();
        kds_test::place_cursor(rs, c.element, c.repeat);
        kds_test::dirty_stack(0x37);
        EXPECT_EQ(kds::format_table_value(rs, c.table, c.idx1, 0xFFFF), c.result);
        EXPECT_EQ(line(rs), c.shown);
    }
}

}  // namespace
