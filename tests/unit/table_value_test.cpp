// The table value formatter: the read count as result of a table without rendering,
// a read count whose low byte is 0, the buffers of the amount tables 8 and 74 and the
// keyed tables 83 and 238, which take their record from the scan position.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "formatters/record_element.h"
#include "formatters/table_value.h"
#include "output/line_buffer.h"
#include "test_support.h"

namespace {

using kds_test::line;

struct read_case {
    const char *what;
    uint16_t idx1;
    uint16_t idx2;
    uint8_t expected;
};

// Table 49 has no rendering: the call only tells whether the record exists. Its result
// is the low byte of the read count, and nothing is appended.
TEST(TableValue, TableWithoutRenderingReturnsTheReadCount) {
    kds_test::image img(R"(
rec 49 0 - w 1 2 3
rec 49 0 1 count 5 w 7
rec 49 1 - count 9 w 7
rec 49 2 - count 256 w 7
rec 49 3 - count 257 w 7
rec 49 4 - count 0 w 7
rec 49 5 - count 0x1234 w 7
)");
    const read_case cases[] = {
        {"three elements, no count given", 0, 0xFFFF, 3},
        {"the second index selects a record of its own", 0, 1, 5},
        {"count given", 1, 0xFFFF, 9},
        {"count 256: low byte 0 is no record", 2, 0xFFFF, 0},
        {"count 257: low byte 1", 3, 0xFFFF, 1},
        {"count 0", 4, 0xFFFF, 0},
        {"count 0x1234: low byte 0x34", 5, 0xFFFF, 0x34},
        {"no record at all", 6, 0xFFFF, 0},
    };
    for (const read_case &c : cases) {
        SCOPED_TRACE(c.what);
        kds::run_state rs = kds_test::prepared_run();
        kds::put_char(rs, 'x');
        EXPECT_EQ(kds::format_table_value(rs, 49, c.idx1, c.idx2), c.expected);
        EXPECT_EQ(line(rs), "x");
    }
}

// Tables 8 and 74 (one 32-bit amount) and 83 and 238 (keyed) are read into buffers of
// their own: the record of the last other table stays in the record buffer.
TEST(TableValue, AmountAndKeyedTablesLeaveTheRecordBufferAlone) {
    kds_test::image img(R"(
rec 49 0 - w 0x1111 0x2222
rec 8 - - u32 12345
rec 74 - - u32 0
key 83 0 b 0xFF
key 238 0 bchars "Smith" b 0xFF
)");
    kds::run_state rs = kds_test::prepared_run();
    ASSERT_EQ(kds::format_table_value(rs, 49, 0, 0xFFFF), 2);
    EXPECT_EQ(kds::format_table_value(rs, 8, 0xFFFF, 0xFFFF), 2);  // an amount: count 2, whatever it shows
    EXPECT_EQ(kds::format_table_value(rs, 74, 0xFFFF, 0xFFFF), 2);
    EXPECT_NE(kds::format_table_value(rs, 83, 0xFFFF, 0xFFFF), 0);
    EXPECT_NE(kds::format_table_value(rs, 238, 0xFFFF, 0xFFFF), 0);
    EXPECT_EQ(kds::record_element(rs.record_buf, 0), 0x1111);
    EXPECT_EQ(kds::record_element(rs.record_buf, 1), 0x2222);
}

// Tables 83 and 238 take the record of the current scan position, whatever the indexes
// say. An empty entry of table 83 (first digit byte 0xFF) appends nothing and returns
// the read count.
TEST(TableValue, KeyedTablesReadTheRecordOfTheScanPosition) {
    kds_test::image img(R"(
key 83 7 count 9 b 0xFF
key 238 7 bchars "Smith" b 0xFF
)");
    struct keyed_case {
        const char *what;
        uint16_t scan_record;
        uint16_t idx1;
        uint16_t idx2;
        bool found;
    };
    const keyed_case cases[] = {
        {"scan position 7, no indexes", 7, 0xFFFF, 0xFFFF, true},
        {"scan position 7, indexes 0", 7, 0, 0, true},
        {"scan position 6, indexes naming 7", 6, 7, 0xFFFF, false},
        {"scan position 0", 0, 0xFFFF, 0xFFFF, false},
    };
    for (const keyed_case &c : cases) {
        SCOPED_TRACE(c.what);
        kds::run_state rs = kds_test::prepared_run();
        rs.scan_record = c.scan_record;
        const uint8_t digits = kds::format_table_value(rs, 83, c.idx1, c.idx2);
        EXPECT_EQ(line(rs), "");
        EXPECT_EQ(digits, c.found ? 9 : 0);
        EXPECT_EQ(kds::format_table_value(rs, 238, c.idx1, c.idx2) != 0, c.found);
        EXPECT_EQ(rs.scan_record, c.scan_record);
    }
}

// A value of fixed width writes exactly that width or nothing, whatever its record holds:
// every table with a rendering, at the selectors the renderings know, over the values the
// catalogues name and others. The records around them give call numbers (one longer than
// 6 digits), columns of table 57, an amount format with decimals and a port.
TEST(TableValue, FixedWidthValuesWriteTheirWidthOrNothing) {
    constexpr uint16_t none = 0xFFFF;
    constexpr uint16_t values[] = {0,   1,   2,   3,   4,   5,    6,    7,     8,     9,      10,     11,
                                   12,  13,  14,  16,  17,  20,   21,   24,    26,    27,     32,     43,
                                   48,  99,  115, 116, 166, 172,  176,  185,   189,   255,    256,    998,
                                   999, 1233, 10000, 60000, 0xFFFE, none};
    constexpr uint16_t selectors[] = {0, 1, 2, 3, 4, 5, 6, 8, none};
    std::set<std::pair<uint16_t, uint16_t>> indexes;
    for (uint16_t i : selectors) {
        indexes.insert({i, none});
        indexes.insert({0, i});
    }
    std::set<unsigned> fixed;
    for (unsigned t = 4; t <= 1123; ++t)
        for (const auto &[i, j] : indexes)
            if (kds::value_width(static_cast<int>(t), i, j) != 0) fixed.insert(t);
    ASSERT_FALSE(fixed.empty());

    unsigned checked = 0;
    for (uint16_t v : values) {
        const std::string w = " w " + std::to_string(v) + " " + std::to_string(v) + " " + std::to_string(v) + " " +
                              std::to_string(v) + "\n";
        std::string body = "rec 56 1 - digits \"1234567\"\nrec 57 1 0 w 5\nrec 72 0 - w 0 1 0\n"
                           "rec 425 1 - w 1 2 0\nrec 424 1 - w 3\nkey 83 0" + w;
        for (unsigned t : fixed)
            for (const auto &[i, j] : indexes)
                if (t != 83)
                    body += "rec " + std::to_string(t) + " " + std::to_string(i) + " " + std::to_string(j) + w;
        kds_test::image img(body);
        const kds::run_state rs = kds_test::prepared_run();
        for (unsigned t : fixed)
            for (const auto &[i, j] : indexes) {
                const uint8_t width = kds::value_width(static_cast<int>(t), i, j);
                if (width == 0) continue;
                const std::string text = kds_test::value_cell(rs, static_cast<int>(t), i, j).text;
                EXPECT_TRUE(text.empty() || text.size() == width)
                    << "table " << t << " [" << i << ", " << j << "] value " << v << ": \"" << text << "\"";
                ++checked;
            }
    }
    EXPECT_GT(checked, 0u);
}

}  // namespace
