// Composite renderings through format_table_value: amounts, date and time, the keyed
// entries of tables 83 and 238, prefixed numbers, eight columns, destinations and other
// fields chosen by a selector, and numbered rows with a label.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "formatters/table_value.h"
#include "test_support.h"

namespace {

using kds_test::line;

std::string sp(unsigned n) { return std::string(n, ' '); }

// One call of format_table_value and what it appends and returns.
struct value_case {
    const char *what;
    int table;
    uint16_t idx1;
    uint16_t idx2;
    std::string expected;
    uint8_t result;
    uint16_t scan_record = 0;
};

void expect_values(std::initializer_list<value_case> cases) {
    for (const value_case &c : cases) {
        SCOPED_TRACE(c.what);
        kds::run_state rs = kds_test::prepared_run();
        rs.scan_record = c.scan_record;
        EXPECT_EQ(kds::format_table_value(rs, c.table, c.idx1, c.idx2), c.result);
        EXPECT_EQ(line(rs), c.expected);
    }
}

constexpr uint16_t none = 0xFFFF;

// Amounts: 12 characters, the read count (one 32-bit amount: 2) as result. The flag of
// table 72 (elements 1 and 2) chooses whole units or two decimal places; zero is a
// literal with a comma in every language, other amounts take the separator of text 416
// (a comma in language 0, a full stop in language 1).
TEST(CompositeRenderings, Amounts) {
    struct amount_case {
        const char *what;
        const char *image;
        int table;
        std::string expected;
    };
    const amount_case cases[] = {
        {"zero, no format record: whole units", "rec 8 - - u32 0", 8, sp(9) + "00 "},
        {"zero, F = 1", "rec 72 0 - w 0 1 0\nrec 8 - - u32 0", 8, sp(7) + "0,00 "},
        {"zero, F = 0, element 0 of table 72 is not the flag", "rec 72 0 - w 1 0 0\nrec 8 - - u32 0", 8,
         sp(9) + "00 "},
        {"zero, F = 1, language with a full stop", "rec 10 0 - w 1\nrec 72 0 - w 0 1 0\nrec 8 - - u32 0", 8,
         sp(7) + "0,00 "},
        {"12345, F = 1, two stored decimals", "rec 72 0 - w 0 1 0\nrec 750 - - w 2\nrec 74 - - u32 12345", 74,
         sp(5) + "123,45 "},
        {"12345, F = 1, language with a full stop",
         "rec 10 0 - w 1\nrec 72 0 - w 0 1 0\nrec 750 - - w 2\nrec 74 - - u32 12345", 74, sp(5) + "123.45 "},
        {"12345, F = 0, two stored decimals: whole units", "rec 750 - - w 2\nrec 74 - - u32 12345", 74,
         sp(8) + "123 "},
        {"largest amount, whole units, unscaled", "rec 8 - - u32 4294967295", 8, " 4294967295 "},
    };
    for (const amount_case &c : cases) {
        SCOPED_TRACE(c.what);
        kds_test::image img(c.image);
        kds::run_state rs = kds_test::prepared_run();
        EXPECT_EQ(kds::format_table_value(rs, c.table, none, none), 2);
        EXPECT_EQ(line(rs), c.expected);
    }
}

// Table 11 shows day.month.year from elements 0, 1, 2, month first when table 9 says 41;
// table 15 shows elements 1 to 3 as hh:mm:ss.
TEST(CompositeRenderings, DateAndTime) {
    struct date_case {
        const char *image;
        std::string expected;
    };
    const date_case cases[] = {
        {"rec 11 - - w 5 7 98", "05.07.98"},
        {"rec 9 - - w 41\nrec 11 - - w 5 7 98", "07.05.98"},
        {"rec 9 - - w 40\nrec 11 - - w 5 7 98", "05.07.98"},
        {"rec 11 - - w 0x0105 0x0207 0x0362", "05.07.98"},  // low bytes only
        {"rec 11 - - w 31 12 5", "31.12.05"},                // the years 2000 to 2009 keep their zero
        {"rec 11 - - w 10 11 0", "10.11.00"},
    };
    for (const date_case &c : cases) {
        SCOPED_TRACE(c.image);
        kds_test::image img(c.image);
        kds::run_state rs = kds_test::prepared_run();
        EXPECT_EQ(kds::format_table_value(rs, 11, none, none), 3);
        EXPECT_EQ(line(rs), c.expected);
    }

    kds_test::image img("rec 15 - - w 23 9 5 0");
    expect_values({{"time; element 0 is not shown", 15, none, none, "09:05:00", 4}});
}

// Table 83: the digit string from byte 6 over the read count of bytes, padded to 39;
// result the digits. Table 238: the entry number in three places, a space, the name up
// to 0xFF or the read count; an empty name (one byte 0xFF) is 17 spaces.
TEST(CompositeRenderings, KeyedEntries) {
    kds_test::image img(R"(
key 83 7 bdigits "0711123"
key 83 8 bdigits "012345678901234567890123456789012345678"
key 83 9 count 5 b 0xFF 0x12
key 83 10 count 2 bdigits "123456"
key 238 7 bchars "Abc" b 0xFF
key 238 12 b 0xFF
key 238 123 count 2 bchars "Smith"
key 238 9 count 3 b 0xFF 0x41 0x42
)");
    const std::string digits39 = "012345678901234567890123456789012345678";
    expect_values({
        {"digits padded to 39", 83, none, none, "0711123" + sp(32), 7, 7},
        {"39 digits fill the column", 83, none, none, digits39, 39, 8},
        {"empty entry: nothing, the read count", 83, none, none, "", 5, 9},
        {"read count bounds the digits", 83, none, none, "1234" + sp(35), 4, 10},
        {"entry 7, three-letter name", 238, none, none, "007 Abc", 3, 7},
        {"empty name", 238, none, none, "012 " + sp(17), 17, 12},
        {"read count bounds the name", 238, none, none, "123 Sm", 2, 123},
        {"0xFF first but more bytes: no name, result 0", 238, none, none, "009 ", 0, 9},
    });
}

// Tables 302 and 304: the first non-empty prefix of the ten table-96 entries (element 0,
// i), four elements at most, then the number from element 1.
TEST(CompositeRenderings, PrefixedNumbers) {
    kds_test::image img(R"(
rec 302 0 - w 3 digits "123"
rec 96 3 0 b 0xFF
rec 96 3 1 w 0xFFFF
rec 96 3 9 w 0x00FF
rec 302 1 - w 4 digits "123"
rec 96 4 0 w 0xFF
rec 96 4 2 digits "0"
rec 304 2 - w 5 digits "99"
rec 96 5 0 w 0x12
rec 304 3 - w 6 digits "5"
rec 96 6 0 digits "012345678"
rec 302 4 - w 0x01FF digits "1"
)");
    expect_values({
        {"all prefix entries empty: nothing, the read count", 302, 0, none, "", 3},
        {"first non-empty entry is entry 2", 302, 1, none, "0123", 4},
        {"a one-element prefix ends with its record", 304, 2, none, "1299", 4},
        {"prefix cut at four elements", 304, 3, none, "012345675", 9},
        {"no prefix set (low byte 0xFF)", 302, 4, none, "-", 1},
    });
}

// Tables 4 and 78: eight columns of table 57 (element 0, i), "--" where missing.
TEST(CompositeRenderings, EightColumns) {
    kds_test::image img(R"(
rec 4 0 - w 3
rec 57 3 0 w 5
rec 57 3 1 w 0x010C
rec 57 3 3 w 0
rec 78 0 - w 9
)");
    expect_values({
        {"table 4", 4, 0, none, " 5  12  --   0  --  --  --  --  ", 1},
        {"table 78, no entries", 78, 0, none, "--  --  --  --  --  --  --  --  ", 1},
    });
}

// Table 120: the destination by idx2. Each record sits at (case number, idx2).
TEST(CompositeRenderings, Destination) {
    kds_test::image img(R"(
rec 56 5 - digits "4711"
rec 120 0 - w 176
rec 120 1 - w 173
rec 120 2 5 w 173
rec 120 3 - w 189
rec 120 4 - w 185
rec 120 5 - w 60000
rec 120 6 - w 0xFFFE
rec 120 7 - w 5
rec 120 8 - w 0xFFFF
rec 120 9 4 w 0xFFFF
rec 120 10 4 w 7
rec 120 11 4 w 0x0110
rec 120 12 5 w 5
rec 120 13 5 w 171
rec 120 14 5 w 0xFFFF
rec 120 15 6 w 1
rec 120 16 6 w 255
rec 120 17 6 w 3
rec 120 18 0 w 166
)");
    expect_values({
        {"176 shows #216", 120, 0, none, "#216", 4},
        {"173 without idx2 5: nothing", 120, 1, none, "", 0},
        {"idx2 5, 173 shows *2", 120, 2, 5, "*2", 2},
        {"189 shows #329", 120, 3, none, "#329", 4},
        {"185 shows #225", 120, 4, none, "#225", 4},
        {"60000", 120, 5, none, "*", 1},
        {"0xFFFE", 120, 6, none, "#9", 2},
        {"station index: call number in 6", 120, 7, none, "4711  ", 6},
        {"0xFFFF: nothing", 120, 8, none, "", 0},
        {"idx2 4, 0xFFFF: nothing", 120, 9, 4, "", 0},
        {"idx2 4, 7: tens blanked", 120, 10, 4, " 7", 2},
        {"idx2 4, low byte only", 120, 11, 4, "16", 2},
        {"idx2 5, station index", 120, 12, 5, "4711  ", 6},
        {"idx2 5, 171: nothing", 120, 13, 5, "", 0},
        {"idx2 5, 0xFFFF: nothing", 120, 14, 5, "", 0},
        {"idx2 6, 1", 120, 15, 6, "T624", 4},
        {"idx2 6, 255", 120, 16, 6, "T618", 4},
        {"idx2 6, other: the read count", 120, 17, 6, "", 1},
        {"station without a call number", 120, 18, 0, sp(6), 6},
    });
}

// Tables 121 and 169: the field chosen by idx2.
TEST(CompositeRenderings, FieldsByIdx2) {
    kds_test::image img(R"(
rec 56 5 - digits "4711"
rec 121 0 8 w 0
rec 121 1 8 w 6
rec 121 2 8 w 4
rec 121 3 - w 0xFFFF
rec 121 4 0 w 5
rec 169 0 0 w 4
rec 169 1 0 w 0xFFFF
rec 169 2 0 w 9
rec 169 3 1 w 3
rec 169 4 1 w 2
rec 169 5 2 w 13
rec 169 6 2 w 9
rec 169 7 3 w 6
)");
    expect_values({
        {"121 idx2 8, 0", 121, 0, 8, "T699", 4},
        {"121 idx2 8, 6", 121, 1, 8, "T1825", 5},
        {"121 idx2 8, unknown: the read count", 121, 2, 8, "", 1},
        {"121 0xFFFF", 121, 3, none, "", 0},
        {"121 station index", 121, 4, 0, "4711  ", 6},
        {"169 idx2 0, 4 shows 5", 169, 0, 0, " 5", 2},
        {"169 idx2 0, 0xFFFF", 169, 1, 0, "--", 2},
        {"169 idx2 0, 9 shows 10", 169, 2, 0, "10", 2},
        {"169 idx2 1, 3", 169, 3, 1, "T720" + sp(16), 1},
        {"169 idx2 1, unknown: 20 spaces", 169, 4, 1, sp(20), 1},
        {"169 idx2 2, 13", 169, 5, 2, "T651" + sp(16), 1},
        {"169 idx2 2, unknown: 20 spaces", 169, 6, 2, sp(20), 1},
        {"169 other idx2: nothing", 169, 7, 3, "", 1},
    });
}

// Table 149 by element 17, table 212 by idx1, tables 516 and 517.
TEST(CompositeRenderings, FieldsByKind) {
    kds_test::image img(R"(
rec 56 5 - digits "4711"
rec 149 0 - w 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0  0 5
rec 149 1 - w 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0  1 0  digits "0711"
rec 149 2 - w 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0  2 5
rec 212 0 - w 7
rec 212 1 - chars "Abc"
rec 212 2 - chars "Ab" w 0 chars "c"
rec 212 3 - chars "Ab" w 0xFFFF chars "c"
rec 212 4 - chars "Abc"
rec 516 0 - w 23 2 65
rec 517 0 - w 5 7 255
)");
    expect_values({
        {"149 kind 0: station call number", 149, 0, none, "4711  " + sp(18), 24},
        {"149 kind 1: digit string", 149, 1, none, "0711", 4},
        {"149 other kind", 149, 2, none, "", 0},
        {"212 idx1 0: two digits, zero kept", 212, 0, none, "07", 2},
        {"212 idx1 1: name to the read count", 212, 1, none, "Abc", 3},
        {"212 idx1 2: name ends at 0", 212, 2, none, "Ab", 2},
        {"212 idx1 3: name ends at 0xFFFF", 212, 3, none, "Ab", 2},
        {"212 other idx1: nothing", 212, 4, none, "", 3},
        {"516", 516, 0, none, "3" + sp(17) + "T1429" + sp(13) + "A", 3},
        {"517, unknown kind, no character", 517, 0, none, "5" + sp(17) + sp(18), 3},
    });
}

// Numbered rows: label, idx1 + 1 left-aligned in 3 and 3 spaces (669: in 40), value.
TEST(CompositeRenderings, NumberedRows) {
    kds_test::image img(R"(
rec 425 2 - w 3 4 1
rec 424 3 - w 1
rec 656 0 - w 2
rec 656 1 - w 0xFFFF
rec 658 1 - digits "0711"
rec 658 2 - w 255
rec 660 0 - w 1
rec 660 9 - w 0
rec 660 10 - w 2
rec 669 0 - w 7 0xFFFF
rec 669 1 - w 1234 0
)");
    const std::string label1230 = "T1230" + sp(5);
    const std::string label578 = "T578" + sp(8);
    expect_values({
        {"656 port", 656, 0, none, label1230 + "1  " + sp(3) + "310  ", 1},
        {"656 no port", 656, 1, none, label1230 + "2  " + sp(3) + "-", 1},
        {"658 digits", 658, 1, none, label1230 + "2  " + sp(3) + "0711", 4},
        {"658 none", 658, 2, none, label1230 + "3  " + sp(3) + "-", 1},
        {"660 value 1", 660, 0, none, label578 + "1  " + sp(3) + "T1651", 1},
        {"660 value 0, row 10", 660, 9, none, label578 + "10 " + sp(3) + "T1652", 1},
        {"660 other value", 660, 10, none, label578 + "11 " + sp(3), 1},
        {"669 row 1", 669, 0, none, "1" + sp(39) + "7" + sp(39) + "-" + sp(39), 2},
        {"669 three places", 669, 1, none, "2" + sp(39) + "234" + sp(37) + "0" + sp(39), 2},
    });
}

}  // namespace
