// Station list rows: the call-number cell and the value columns of the station rows,
// the keyed scan of element 19, the number list of element 22 and the station codes of
// element 36, including how the list rows move the repeat index and end their element.
// Value texts come from format_table_value itself, so the expected columns follow
// whatever the value catalogues render.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <tuple>

#include "captions/absent_rows.h"
#include "captions/captions.h"
#include "elements/elements.h"
#include "elements/row_handlers.h"
#include "formatters/table_value.h"
#include "elements/station_row_table.h"
#include "output/cell_recorder.h"
#include "output/line_buffer.h"
#include "test_support.h"

namespace {

using kds::run_state;
using kds_test::line;

using kds_test::caption_of;
using kds_test::cell;
using kds_test::padded;
cell value(const run_state &rs, int table, uint16_t idx1, uint16_t idx2 = 0xFFFF) {
    return kds_test::value_cell(rs, table, idx1, idx2);
}

// Run a row handler on an empty line for the element and repeat under the cursor.
std::string row(run_state &rs, void (*handler)(run_state &)) {
    rs.line_len = 0;
    handler(rs);
    return line(rs);
}

// ---------------------------------------------------------------------------------------
// Station rows
// ---------------------------------------------------------------------------------------

// Call numbers at the station indexes 0, 5 and 144, and values at those indexes for the
// tables the rows below show.
constexpr const char *stations_image = R"(
rec 56 0 - digits "99"
rec 56 5 - digits "4711"
rec 56 144 - digits "21"
rec 56 163 - digits "1234567"
rec 171 5 - w 1
rec 55 5 - chars "Reception"
rec 162 5 - w 1
rec 105 5 - w 1
rec 50 5 - w 0
rec 119 144 - w 3
rec 117 144 - w 12
rec 118 144 - w 7
rec 119 0 - w 5
rec 1123 5 - digits "12345"
rec 121 145 0 w 5
rec 121 145 3 w 7
rec 121 145 8 w 9
rec 55 145 - chars "Hall"
rec 513 5 - w 2
)";

struct station_case {
    const char *what;
    uint16_t element;
    uint16_t repeat;
    uint16_t k;                                           // station index the row shows
    std::string (*cells)(const run_state &, uint16_t k);  // expected text after the call-number cell
};

// Element 30: 171 in its 20 columns; 55 padded to 17; 162 padded to 20.
std::string cells_30(const run_state &rs, uint16_t k) {
    return kds_test::kept(value(rs, 171, k), 20) + padded(value(rs, 55, k), 17) + padded(value(rs, 162, k), 20);
}
// Element 33: the 4 spaces in front of table 50 are outside its 16 columns.
std::string cells_33(const run_state &rs, uint16_t k) {
    return padded(value(rs, 105, k), 20) + padded(value(rs, 388, k), 20) + "    " + padded(value(rs, 50, k), 16);
}
// Elements 106 and 107: three values, each behind 9 spaces.
std::string cells_106(const run_state &rs, uint16_t k) {
    return std::string(9, ' ') + padded(value(rs, 119, k), 11) + std::string(9, ' ') + padded(value(rs, 117, k), 11) +
           std::string(9, ' ') + value(rs, 118, k).text;
}
// Element 83: the value filled with hyphens to 12, then padded to 20.
std::string cells_83(const run_state &rs, uint16_t k) {
    const cell c = value(rs, 1123, k);
    const unsigned filled = c.n < 12 ? 12 : c.n;
    return c.text + std::string(filled - c.n, '-') + std::string(kds::pad_count(20, filled), ' ');
}
// Element 94: eight sub-values, an empty one as 6 hyphens, each followed by a space.
std::string cells_94(const run_state &rs, uint16_t k) {
    std::string s;
    for (uint16_t j = 0; j < 8; ++j) {
        const cell c = value(rs, 121, k, j);
        s += (c.n == 0 ? std::string("------") : c.text) + " ";
    }
    return s;
}
// Element 97: sub-value 8 of table 121 padded to 20, then 55 padded to 17.
std::string cells_97(const run_state &rs, uint16_t k) {
    return padded(value(rs, 121, k, 8), 20) + padded(value(rs, 55, k), 17);
}
std::string cells_16(const run_state &rs, uint16_t k) { return value(rs, 460, k).text; }
std::string cells_334(const run_state &rs, uint16_t k) { return value(rs, 513, k).text; }

// Every repeat prints the call-number cell (the digits of table 56 cut to 6 and padded
// to 6, then a space) of its station index and the element's cells; elements 84, 94,
// 97, 107 and 115 show the indexes 144 to 163.
TEST(StationRows, CallNumberCellAndCells) {
    kds_test::image img(stations_image);
    const station_case cases[] = {
        {"16, no call number: 7 spaces", 16, 3, 3, cells_16},
        {"16, last station index", 16, 123, 123, cells_16},
        {"30: call number and three columns", 30, 5, 5, cells_30},
        {"30 without values: columns still padded", 30, 7, 7, cells_30},
        {"33: spaces before a column not counted", 33, 5, 5, cells_33},
        {"106 reads index 0", 106, 0, 0, cells_106},
        {"107 reads index 144", 107, 0, 144, cells_106},
        {"107 last repeat reads index 163", 107, 19, 163, cells_106},
        {"83: 5-character value, hyphens to 12, pad to 20", 83, 5, 5, cells_83},
        {"94: eight sub-values of index 145", 94, 1, 145, cells_94},
        {"97: sub-value 8 and the name of index 145", 97, 1, 145, cells_97},
    };
    for (const station_case &c : cases) {
        SCOPED_TRACE(c.what);
        run_state rs = kds_test::prepared_run();
        kds_test::place_cursor(rs, c.element, c.repeat);
        std::string call(6, ' ');
        if (c.k == 0) call = "99    ";
        if (c.k == 5) call = "4711  ";
        if (c.k == 144) call = "21    ";
        if (c.k == 163) call = "123456";
        EXPECT_EQ(row(rs, kds::print_station_row), call + " " + c.cells(rs, c.k));
        EXPECT_EQ(rs.cursor.repeat_index, c.repeat) << "a station row never moves the cursor";
    }
}

// Empty values shown as hyphens do not depend on the catalogues: element 83 with no
// table-1123 value shows 12 hyphens and 8 spaces, element 94 six hyphens per sub-value.
TEST(StationRows, EmptyValuesAsHyphens) {
    kds_test::image img("");
    run_state rs = kds_test::prepared_run();
    kds_test::place_cursor(rs, 83, 4);
    EXPECT_EQ(row(rs, kds::print_station_row), "       ------------        ");
    kds_test::place_cursor(rs, 94, 0);
    std::string eight;
    for (int j = 0; j < 8; ++j) eight += "------ ";
    EXPECT_EQ(row(rs, kds::print_station_row), "       " + eight);
}

// Element 334 puts text 557 and a space in front of the call-number cell.
TEST(StationRows, TextInFrontOfElement334) {
    kds_test::image img(stations_image);
    run_state rs = kds_test::prepared_run();
    kds_test::place_cursor(rs, 334, 5);
    EXPECT_EQ(row(rs, kds::print_station_row), "T557 4711   " + cells_334(rs, 5));
}

// Element 16 on a configuration without call numbers renders all 124 rows, each with
// a call-number cell of 7 spaces, and the group line end after the last.
TEST(StationRows, Element16RendersEveryStationIndex) {
    kds_test::image img("");
    run_state rs = kds_test::prepared_run();
    kds_test::place_cursor(rs, 16, 0);
    unsigned rows = 0;
    do {
        SCOPED_TRACE(rows);
        const bool last = rows == 123;
        const std::string expected = caption_of(rs) + "       " + (last ? "\r\n\r\n" : "\r\n");
        kds::render_element_line(rs);
        EXPECT_EQ(line(rs), expected);
        ++rows;
        ASSERT_TRUE(kds::advance_cursor(rs));
    } while (kds::current_element(rs) == 16);
    EXPECT_EQ(rows, 124u);
}

// ---------------------------------------------------------------------------------------
// Scan row (element 19)
// ---------------------------------------------------------------------------------------

// The scan skips positions whose table-83 entry is empty (byte 6 is 0xFF, or no record
// at all even where table 238 has one) and positions without a table-238 value (none at
// 6; at 7 a name that begins with its end byte, whose entry number must not stay on the
// line); a row shows the 238 value padded to 17 and the 83 value of one position.
TEST(ScanRow, SkipsEmptyPositionsAndAdvancesTheScan) {
    kds_test::image img(R"(
key 83 2 b 0xFF
key 238 2 bchars "Empty"
key 238 4 bchars "No83"
key 83 6 bdigits "0711"
key 83 7 bdigits "55"
key 238 7 b 0xFF 0x41
key 83 9 bdigits "123"
key 238 9 bchars "Smith"
key 83 299 bdigits "4"
key 238 299 bchars "Last"
)");
    run_state rs = kds_test::prepared_run();
    kds_test::place_cursor(rs, 19, 0);
    ASSERT_EQ(rs.scan_record, 0);

    struct step_case {
        uint16_t position;  // scan position the row shows
    };
    for (const step_case c : {step_case{9}, step_case{299}}) {
        SCOPED_TRACE(c.position);
        const uint16_t repeat = rs.cursor.repeat_index;
        run_state at = rs;
        at.scan_record = c.position;
        const cell name = value(at, 238, 0xFFFF);
        const std::string expected = padded(name, 17) + value(at, 83, 0xFFFF).text;
        EXPECT_EQ(row(rs, kds::print_scan_row), expected);
        EXPECT_EQ(rs.scan_record, c.position + 1);
        EXPECT_EQ(rs.cursor.repeat_index, repeat);
        ASSERT_TRUE(kds::advance_cursor(rs));
    }
    // The scan has reached 300: no value, and this repeat becomes the element's last.
    EXPECT_EQ(row(rs, kds::print_scan_row), "");
    EXPECT_EQ(rs.scan_record, 300);
    EXPECT_EQ(rs.cursor.repeat_index, 299);
}

// Without any table-83 entry the first line has no value, takes the group line end, and
// the element ends there.
TEST(ScanRow, NoEntriesEndTheElementOnItsFirstLine) {
    kds_test::image img("key 238 0 bchars \"Smith\"\n");
    run_state rs = kds_test::prepared_run();
    kds_test::place_cursor(rs, 19, 0);
    const std::string caption = caption_of(rs);
    kds::render_element_line(rs);
    EXPECT_EQ(line(rs), caption + "\r\n\r\n");
    ASSERT_TRUE(kds::advance_cursor(rs));
    EXPECT_EQ(kds::current_element(rs), 20);
}

// ---------------------------------------------------------------------------------------
// Number list row (element 22)
// ---------------------------------------------------------------------------------------

// Only entries 5 and 907 hold digits (entry 6 starts with 0xFF): the rows show the
// entry number right-aligned in 3, 18 spaces and at most 22 digits; the third repeat
// finds nothing, has no group line end, and the element ends.
TEST(NumberListRow, ListsTheSetEntriesAndEnds) {
    kds_test::image img(R"(
rec 373 5 - digits "0711*#"
rec 373 6 - b 0xFF 0x12
rec 373 907 - digits "123456789012345678901234"
)");
    run_state rs = kds_test::prepared_run();
    kds_test::place_cursor(rs, 22, 0);
    const std::string gap(18, ' ');
    const struct {
        uint16_t entry;
        std::string value;  // after the caption, line ends included
    } rows[] = {
        {5, "  5" + gap + "0711*#\r\n"},
        {907, "907" + gap + "1234567890123456789012\r\n"},
        {1000, "\r\n"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.entry);
        const std::string caption = caption_of(rs);
        kds::render_element_line(rs);
        EXPECT_EQ(line(rs), caption + r.value);
        EXPECT_EQ(rs.cursor.repeat_index, r.entry);
        ASSERT_TRUE(kds::advance_cursor(rs));
    }
    EXPECT_EQ(kds::current_element(rs), 23);
}

// ---------------------------------------------------------------------------------------
// Station code row (element 36)
// ---------------------------------------------------------------------------------------

// The rows show the stations whose table-124 field is not 0xFFFF: the call-number cell,
// text 700, a space and the field's low byte plus 1 in two digits. A search that finds
// nothing leaves the repeat index at the repeat count.
TEST(StationCodeRow, ListsStationsWithACode) {
    kds_test::image img(R"(
rec 56 3 - digits "4711"
rec 124 1 - w 0xFFFF
rec 124 3 - w 0x0104
rec 124 70 - w 0x0010
)");
    run_state rs = kds_test::prepared_run();
    kds_test::place_cursor(rs, 36, 0);
    const struct {
        uint16_t station;
        std::string text;
    } rows[] = {
        {3, "4711   T700 05"},
        {70, "       T700 17"},
        {124, ""},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.station);
        EXPECT_EQ(row(rs, kds::print_station_code_row), r.text);
        EXPECT_EQ(rs.cursor.repeat_index, r.station);
        ++rs.cursor.repeat_index;
    }
}

}  // namespace

// A station row whose values all have no record is written from its layout made at
// compile time: text and value cells are those of its steps run one by one. Where a
// value has a record, nothing is written from the layout and the steps write the row.
TEST(StationRows, RowWithoutRecordsIsItsStepsLaidOutAtCompileTime) {
    kds_test::image img("rec 55 7 - chars \"Reception\"\nrec 121 150 3 w 2\n");
    for (const kds::station_row_table::station_layout &l : kds::station_row_table::station_layouts) {
        const kds::absent_row layout =
            kds::lay_out_absent_row(std::span<const kds::step>(l.cells.begin(), l.cells.size()));
        for (uint16_t k : {uint16_t(0), uint16_t(7), uint16_t(150)}) {
            SCOPED_TRACE(testing::Message() << "element " << *l.elements.begin() << " station " << k);
            kds::run_state laid_out = kds_test::prepared_run();
            kds::run_state stepped = kds_test::prepared_run();
            for (kds::run_state *rs : {&laid_out, &stepped}) {
                kds_test::place_cursor(*rs, *l.elements.begin(), 0);
                rs->line_len = 0;
                kds::clear_line_records(*rs);
                kds::put_char(*rs, '|');
            }
            kds::run_steps(stepped, l.cells.begin(), l.cells.size(), k);
            if (!kds::write_absent_row(laid_out, layout, nullptr, k)) {
                EXPECT_EQ(line(laid_out), "|") << "nothing written when the layout is not taken";
                EXPECT_EQ(laid_out.records.cell_count, 0);
                EXPECT_TRUE(k != 0 || !layout.usable) << "the layout was not taken for station 0, which has no records";
                continue;
            }
            ASSERT_EQ(line(laid_out), line(stepped));
            ASSERT_EQ(laid_out.records.cell_count, stepped.records.cell_count);
            for (unsigned c = 0; c < stepped.records.cell_count; ++c) {
                const kds::value_cell &a = laid_out.records.cells[c], &b = stepped.records.cells[c];
                EXPECT_EQ(std::tie(a.start, a.length, a.record.table, a.record.idx1, a.record.idx2, a.via.table,
                                   a.present, a.keyed),
                          std::tie(b.start, b.length, b.record.table, b.record.idx1, b.record.idx2, b.via.table,
                                   b.present, b.keyed))
                    << "cell " << c;
            }
        }
    }
}
