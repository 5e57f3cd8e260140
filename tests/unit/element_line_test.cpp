// The element renderer: the first line of a report, the line ends of the value list and
// of the group line ends (every repeat, last repeat, under a feature flag), the records
// that single-value elements read, and the station count of element 77. The caption in
// front of a value is taken from compose_caption for the same cursor.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "captions/captions.h"
#include "contracts/language_texts.h"
#include "elements/elements.h"
#include "elements/row_handlers.h"
#include "formatters/record_element.h"
#include "formatters/table_value.h"
#include "output/line_buffer.h"
#include "test_support.h"

namespace {

using kds::run_state;
using kds_test::line;

using kds_test::caption_of;

// What format_table_value appends for (table, idx1, idx2), on a copy of the run state.
std::string value_of(const run_state &rs, int table, uint16_t idx1 = 0xFFFF, uint16_t idx2 = 0xFFFF) {
    return kds_test::value_cell(rs, table, idx1, idx2).text;
}

// Render the element and repeat under the cursor on a line that holds other bytes before.
std::string render(run_state &rs) {
    kds::put_char(rs, 'x');
    kds::render_element_line(rs);
    return line(rs);
}

// The report starts with CR LF and element 0: its caption, 3 spaces, the date of table
// 11, 3 spaces, the time of table 15, then three line ends (value, group, final). A
// missing date leaves its 8 columns blank, so the time stays in its place.
TEST(ElementLine, FirstLineOfTheReport) {
    {
        kds_test::image img("");
        run_state rs = kds_test::prepared_run();
        kds::begin_report(rs);
        EXPECT_EQ(line(rs), "\r\nT501/T500:   " + std::string(8, ' ') + "   \r\n\r\n\r\n");
    }
    {
        kds_test::image img(R"(
rec 11 - - w 5 7 98
rec 15 - - w 0 9 5 0
)");
        run_state rs = kds_test::prepared_run();
        const std::string date = value_of(rs, 11);
        const std::string time = value_of(rs, 15);
        kds::begin_report(rs);
        EXPECT_EQ(line(rs), "\r\nT501/T500:   " + date + "   " + time + "\r\n\r\n\r\n");
    }
}

struct line_end_case {
    const char *what;
    const char *image;
    uint16_t element;
    uint16_t repeat;
    std::string after_caption;
};

constexpr const char *flag2 = "rec 577 2 - w 1\n";
constexpr const char *flag3 = "rec 577 3 - w 1\n";
constexpr const char *flags23 = "rec 577 2 - w 1\nrec 577 3 - w 0x100\n";
constexpr const char *flag3_only = "rec 577 2 - w 0\nrec 577 3 - w 1\n";
// A module in slot 0 whose port 19 is no trunk port: the trunk scan stays on the last repeat.
constexpr const char *slot0_port19 = "rec 424 0 - w 3\nphylog 0 0 19 5\n";
const std::string flags23_slot0 = std::string(flags23) + slot0_port19;
const std::string flag3_slot0 = std::string(flag3) + slot0_port19;
// Station rows without data still write their empty, padded cells: the call-number cell
// (7), the terminal type of element 30 in its 20 columns and its padded columns (17 + 20),
// and those of 106 and 107 (9 + 11 + 9 + 11 + 9).
const std::string station_cells_30(7 + 20 + 17 + 20, ' ');
const std::string station_cells_106(7 + 9 + 11 + 9 + 11 + 9, ' ');

// The line ends of the value (Table A) and of the group (Table B), with the line cleared
// first for every element but 0. Values of tables without a record write nothing.
TEST(ElementLine, LineEndsOfValueAndGroup) {
    const line_end_case cases[] = {
        {"no-value element: one line end", "", 6, 0, "\r\n"},
        {"end_line element: two line ends", "", 7, 0, "\r\n\r\n"},
        {"one table, no group line end", "", 1, 0, "\r\n"},
        {"one table, group line end on every repeat", "", 5, 0, "\r\n\r\n"},
        {"value then end_line", "", 324, 0, "\r\n\r\n"},
        {"single repeat of the last-repeat class", "", 80, 0, "\r\n\r\n"},
        {"list element before its last repeat", "", 30, 122, station_cells_30 + "\r\n"},
        {"list element on its last repeat", "", 30, 123, station_cells_30 + "\r\n\r\n"},
        {"list element whose repeat index ran up to the count", "", 30, 124, station_cells_30 + "\r\n"},
        {"station rows 106: no group line end", "", 106, 123, station_cells_106 + "\r\n"},
        {"station rows 107: group line end", "", 107, 19, station_cells_106 + "\r\n\r\n"},
        {"119, flag 2 clear", "", 119, 0, "\r\n"},
        {"119, flag 2 set", flag2, 119, 0, "\r\n\r\n"},
        {"119, flag 3 set only", flag3, 119, 0, "\r\n"},
        {"197, flag 3 clear", flag2, 197, 0, "\r\n"},
        {"197, flag 3 set", flag3, 197, 0, "\r\n\r\n"},
        {"121, flag 2 clear, single repeat", "", 121, 0, "\r\n"},
        {"121, flag 2 clear, last of 20 repeats", flag3_only, 121, 19, "\r\n"},
        {"121, flag 2 set, last of 20 repeats", flags23_slot0.c_str(), 121, 19, "\r\n\r\n"},
        {"121, flag 2 set, not the last repeat", flags23, 121, 5, "\r\n"},
        {"199, flag 3 clear, single repeat", flag2, 199, 0, "\r\n"},
        {"199, flag 3 set, last of 20 repeats", flag3_slot0.c_str(), 199, 19, "\r\n\r\n"},
        {"element without caption and value", "", 262, 0, "\r\n"},
    };
    for (const line_end_case &c : cases) {
        SCOPED_TRACE(c.what);
        kds_test::image img(c.image);
        run_state rs = kds_test::prepared_run();
        kds_test::place_cursor(rs, c.element, c.repeat);
        const std::string caption = caption_of(rs);
        EXPECT_EQ(render(rs), caption + c.after_caption);
    }
}

struct record_case {
    const char *what;
    uint16_t element;
    uint16_t repeat;
    int table;  // the record the value shows
    uint16_t idx1;
    uint16_t idx2;
    std::string before_value;
    std::string line_ends;
};

// Single-value elements read the record of their table at the index their row gives:
// no index, the repeat index (for 169 and 170 it holds the country code), or a constant
// first index. The record buffer holds the record read; its first word tells which.
TEST(ElementLine, SingleValuesReadTheirRecord) {
    kds_test::image img(R"(
country 49
rec 107 49 - w 0x4907
rec 107 0 - w 0x0007
rec 106 49 - w 0x4906
rec 106 0 - w 0x0006
rec 660 5 - w 0x0505
rec 660 0 - w 0x0500
rec 44 0 - w 0x4400
rec 44 1 - w 0x4401
rec 212 0 - w 0x2120
rec 212 1 - w 0x2121
rec 217 - - w 0x2170
rec 659 - - w 0x6590
)");
    const record_case cases[] = {
        {"169: country record of table 107", 169, 49, 107, 49, 0xFFFF, "", "\r\n"},
        {"170: country record of table 106", 170, 49, 106, 49, 0xFFFF, "", "\r\n\r\n"},
        {"112: table 660 at the repeat index", 112, 5, 660, 5, 0xFFFF, "", "\r\n"},
        {"243: table 44, first index 0", 243, 0, 44, 0, 0xFFFF, "", "\r\n"},
        {"244: table 44, first index 1", 244, 0, 44, 1, 0xFFFF, "", "\r\n\r\n"},
        {"280: table 212, first index 0", 280, 0, 212, 0, 0xFFFF, "", "\r\n"},
        {"281: table 212, first index 1", 281, 0, 212, 1, 0xFFFF, "", "\r\n"},
        {"222: text 758, a space, table 217", 222, 0, 217, 0xFFFF, 0xFFFF, "T758 ", "\r\n"},
        {"80: table 659, no index", 80, 0, 659, 0xFFFF, 0xFFFF, "", "\r\n\r\n"},
    };
    for (const record_case &c : cases) {
        SCOPED_TRACE(c.what);
        run_state rs = kds_test::prepared_run();
        kds_test::place_cursor(rs, c.element, c.repeat);
        const std::string caption = caption_of(rs);
        const std::string value = value_of(rs, c.table, c.idx1, c.idx2);
        alignas(8) uint8_t expected_record[kds::max_record_bytes];
        ASSERT_NE(db_rddtb(c.table, c.idx1, c.idx2, expected_record), 0);
        EXPECT_EQ(render(rs), caption + c.before_value + value + c.line_ends);
        EXPECT_EQ(kds::record_element(rs.record_buf, 0), kds::record_element(expected_record, 0));
    }
}

// Elements 169 and 170 repeat once, with the country code as repeat index.
TEST(ElementLine, CountryElementsReadTheCountryRecord) {
    kds_test::image img(R"(
country 49
rec 107 49 - w 0x4907
rec 107 0 - w 0x0007
)");
    run_state rs = kds_test::prepared_run();
    kds_test::place_cursor(rs, 169, 0);
    kds::set_repeat_count(rs);
    ASSERT_EQ(rs.cursor.repeat_index, 49);
    kds::render_element_line(rs);
    EXPECT_EQ(kds::record_element(rs.record_buf, 0), 0x4907);
}

// A composed text longer than a report line: the line is cut at 133 characters and keeps
// its CR LF, and the line ends after it (the empty line of a group end) follow whole.
// Every text of the report language reads 48 characters here, so the text-and-value
// elements compose a 40-column caption, a text, a space and a value text: 137 characters.
TEST(ElementLine, LongLineIsCutAndKeepsItsEnd) {
    static const std::string letters(60, 'L');  // a text gives its first 48 characters
    static std::array<const char *, kds::texte_entries> long_texts;
    long_texts.fill(letters.c_str());
    const std::string text48(48, 'L');
    const std::string name120(120, 'n');
    kds_test::image img("rec 73 - - chars \"" + name120 + "\"\nrec 245 - - w 0\nrec 217 - - w 0\n");
    struct long_case {
        const char *what;
        uint16_t element;
        bool long_texts;
        std::string value;  // what follows the caption
        std::string line_ends;
    };
    const long_case cases[] = {
        {"228: text 871, a space, the text of table 245", 228, true, text48 + " " + text48, "\r\n\r\n"},
        {"222: text 758, a space, the text of table 217", 222, true, text48 + " " + text48, "\r\n"},
        {"12: a system name of 120 characters", 12, false, name120, "\r\n"},
    };
    for (const long_case &c : cases) {
        SCOPED_TRACE(c.what);
        run_state rs = kds_test::prepared_run();
        if (c.long_texts) rs.texts[kds::family_texte][0] = long_texts.data();
        kds_test::place_cursor(rs, c.element, 0);
        const std::string caption = caption_of(rs);
        ASSERT_EQ(caption.size(), 40u);
        kds::render_element_line(rs);
        EXPECT_EQ(line(rs), (caption + c.value).substr(0, kds::line_width) + c.line_ends);
    }
}

// An image with a device and an entry of table 156 for stations first to last.
std::string stations_with_entries(unsigned first, unsigned last) {
    std::string body;
    for (unsigned s = first; s <= last; ++s)
        body += "device " + std::to_string(s) + " 1\nrec 156 " + std::to_string(s) + " 0 w 1\n";
    return body;
}

// Element 77 prints the station count in decimal digits, unpadded.
TEST(ElementLine, StationCountElement) {
    struct count_case {
        const char *what;
        std::string image;
        std::string digits;
    };
    const count_case cases[] = {
        {"no station", "", "0"},
        {"stations 0 to 123: 123 is never counted", stations_with_entries(0, 123), "123"},
        {"stations 10 to 19", stations_with_entries(10, 19), "10"},
    };
    for (const count_case &c : cases) {
        SCOPED_TRACE(c.what);
        kds_test::image img(c.image);
        run_state rs = kds_test::prepared_run();
        kds_test::place_cursor(rs, 77, 0);
        const std::string caption = caption_of(rs);
        EXPECT_EQ(render(rs), caption + c.digits + "\r\n");
    }
}

// A station counts when it has a device, is not excluded by records 0 to 3 of table 132,
// and one of its entries 0 to 7 in table 156 or 157 has a nonzero first field.
TEST(StationCount, CountsStationsWithDeviceAndEntry) {
    struct count_case {
        const char *what;
        const char *image;
        uint8_t expected;
    };
    const count_case cases[] = {
        {"entry in table 156", "device 5 1\nrec 156 5 3 w 1", 1},
        {"entry 7 in table 157", "device 5 1\nrec 157 5 7 w 2", 1},
        {"entry 8 is not looked at", "device 5 1\nrec 156 5 8 w 1\nrec 157 5 8 w 1", 0},
        {"first fields 0", "device 5 1\nrec 156 5 0 w 0 1\nrec 157 5 0 w 0 1", 0},
        {"no device", "rec 156 5 0 w 1", 0},
        {"device type 0 is a device", "device 5 0\nrec 156 5 0 w 1", 1},
        {"several entries count once", "device 5 1\nrec 156 5 0 w 1\nrec 157 5 1 w 1", 1},
        {"excluded by table 132 record 3", "device 5 1\nrec 156 5 0 w 1\nrec 132 3 - w 5", 0},
        {"table 132 record 4 excludes nothing", "device 5 1\nrec 156 5 0 w 1\nrec 132 4 - w 5", 1},
        {"table 132 entry 0xFFFF excludes nothing",
         "device 5 1\nrec 156 5 0 w 1\nrec 132 0 - w 0xFFFF\nrec 132 1 - w 6", 1},
        {"station 122 counts, 123 does not", "device 122 1\nrec 156 122 0 w 1\ndevice 123 1\nrec 157 123 0 w 1", 1},
        {"an entry read with count 256 is still read", "device 5 1\nrec 156 5 0 count 256 w 1", 1},
    };
    for (const count_case &c : cases) {
        SCOPED_TRACE(c.what);
        kds_test::image img(c.image);
        EXPECT_EQ(kds::count_stations(), c.expected);
    }
}

}  // namespace
