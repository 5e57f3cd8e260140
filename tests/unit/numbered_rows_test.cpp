// Numbered list rows: entry numbers in their forms, the padding and hyphens that keep the
// columns aligned when an entry has no data, the rows chosen by repeat index (326), and
// the paired lists that show two entries per line. Where a value is present, the expected
// bytes take its rendering from format_table_value on a copy of the run state.
#include <gtest/gtest.h>

#include <string>

#include "elements/element_tables.h"
#include "elements/numbered_row_table.h"
#include "elements/row_handlers.h"
#include "formatters/table_value.h"
#include "output/line_buffer.h"
#include "output/cell_recorder.h"
#include "test_support.h"

namespace {

using kds::run_state;
using kds_test::line;

constexpr uint16_t none = 0xFFFF;

// The row of `element` at `repeat`, on an empty line (count: a repeat count other than
// the element's own).
std::string row_of(run_state &rs, uint16_t element, uint16_t repeat, int count = -1) {
    kds_test::place_cursor(rs, element, repeat, count);
    rs.line_len = 0;
    kds::print_numbered_row(rs);
    return line(rs);
}

using kds_test::spaces;
std::string hyphens(unsigned k) { return std::string(k, '-'); }
std::string repeated(const std::string &s, unsigned k) {
    std::string out;
    for (unsigned i = 0; i < k; ++i) out += s;
    return out;
}

// What format_table_value appends for (table, i, j), and its result n.
using value = kds_test::cell;
value value_of(const run_state &rs, int table, uint16_t i, uint16_t j = none) {
    return kds_test::value_cell(rs, table, i, j);
}
// The value padded with spaces to w.
std::string padded(const run_state &rs, int table, uint16_t i, uint16_t j, unsigned w) {
    return kds_test::padded(value_of(rs, table, i, j), w);
}
// The value filled with hyphens to w.
std::string filled(const run_state &rs, int table, uint16_t i, uint16_t j, unsigned w) {
    const value v = value_of(rs, table, i, j);
    return v.text + hyphens(kds::pad_count(w, v.n));
}

struct row_case {
    const char *what;
    uint16_t element;
    uint16_t repeat;
    int count;  // -1: the element's own repeat count
    std::string expected;
};

// Rows of entries without data: the entry number, and the padding and hyphens alone.
TEST(NumberedRows, EmptyEntriesKeepTheirColumns) {
    kds_test::image img("");
    const std::string paired_empty = "   " + hyphens(25) + spaces(5);
    const row_case cases[] = {
        {"8 numbers its first row 01", 8, 0, -1, "01   "},
        {"8 numbers its last row 08", 8, 7, -1, "08   "},
        {"128 keeps the 20 columns of an empty 45, ends an empty 103 with 19 hyphens and a space", 128, 0, -1,
         "01   " + spaces(20) + spaces(20) + hyphens(19) + " "},
        {"131 keeps the 20 columns of 134 and the 19 of 265", 131, 0, -1, "01   " + spaces(20) + spaces(19)},
        {"190 keeps the 20 columns of 169 [r, 1]", 190, 0, -1, "01   " + spaces(20)},
        {"270 keeps the 23 columns of 141", 270, 0, -1, "01  " + spaces(23) + spaces(20) + spaces(7)},
        {"158 puts 24 hyphens for 110, none after them, and 24 for 108", 158, 9, -1, "10  " + hyphens(48)},
        {"302 numbers with a space for the leading zero", 302, 0, -1, " 1  " + spaces(40) + "******  "},
        {"302 last row", 302, 5, -1, " 6  " + spaces(40) + "******  "},
        {"326 first line", 326, 0, -1, "T1423" + spaces(15)},
        {"326 third line", 326, 2, -1, "T1424" + spaces(15)},
        {"332 numbers after its title", 332, 2, -1, "T1437" + spaces(8) + " 3" + spaces(5)},
        {"336 entry 1 right-aligned in 3", 336, 0, -1, "T1230   1: "},
        {"336 entry 10", 336, 9, -1, "T1230  10: "},
        {"336 entry 100", 336, 99, -1, "T1230 100: "},
        {"369 entry 1 left-aligned in 6", 369, 0, -1, "1     " + spaces(30)},
        {"369 entry 514", 369, 513, -1, "514   " + spaces(30)},
        {"143 numbers with one digit", 143, 0, -1, "1" + spaces(11)},
        {"249 fills ten columns with hyphens", 249, 0, -1, "01   " + repeated("----- ", 10)},
        {"103 shows 6 hyphens in each of its four columns", 103, 69, -1, "70" + spaces(8) + repeated("------ ", 4)},
        {"54 line 49: entries 99 and 100", 54, 49, -1, "99 " + paired_empty + "100" + paired_empty},
        {"66 last line: entries 49 and 50", 66, 24, -1, "49 " + paired_empty + "50 " + paired_empty},
        {"a paired list stops at its entry count", 66, 25, 26, ""},
        {"56 first line", 56, 0, -1, "1  " + paired_empty + "2  " + paired_empty},
    };
    for (const row_case &c : cases) {
        run_state rs = kds_test::prepared_run();
        EXPECT_EQ(row_of(rs, c.element, c.repeat, c.count), c.expected) << c.what;
    }
}

// Element 8 prints every row, numbered 01 to 08, whatever table 72 holds.
TEST(NumberedRows, EveryRepeatPrintsItsEntryNumber) {
    kds_test::image img("rec 72 3 - w 5\n");
    run_state rs = kds_test::prepared_run();
    for (uint16_t r = 0; r < 8; ++r) {
        const std::string number = {'0', static_cast<char>('1' + r)};
        const std::string got = row_of(rs, 8, r);  // first: the value of 72 depends on the cursor
        EXPECT_EQ(got, number + "   " + value_of(rs, 72, r).text) << "repeat " << r;
    }
}

struct value_case {
    const char *what;
    const char *image;
    uint16_t element;
    uint16_t repeat;
    std::string (*expected)(const run_state &rs);
};

// Rows with values: their columns, and the records each cell reads.
TEST(NumberedRows, ValuesFillTheirColumns) {
    const value_case cases[] = {
        {"128 with values in all columns",
         "rec 169 2 0 w 1\nrec 45 2 - w 1\nrec 103 2 - chars \"Smith\"\n", 128, 2,
         [](const run_state &rs) {
             return "03   " + padded(rs, 169, 2, 0, 20) + value_of(rs, 45, 2).text + padded(rs, 103, 2, none, 20);
         }},
        {"128 with an empty 103", "rec 169 2 0 w 1\nrec 45 2 - w 0\n", 128, 2,
         [](const run_state &rs) {
             return "03   " + padded(rs, 169, 2, 0, 20) + value_of(rs, 45, 2).text + hyphens(19) + " ";
         }},
        {"158 with 110 present pads it to 25", "rec 110 0 - chars \"Door\"\n", 158, 0,
         [](const run_state &rs) { return "01  " + padded(rs, 110, 0, none, 25) + hyphens(24); }},
        {"158 with an empty 110: 24 hyphens directly followed by 108", "rec 108 0 - chars \"Gate\"\n", 158, 0,
         [](const run_state &rs) { return "01  " + hyphens(24) + value_of(rs, 108, 0).text; }},
        {"302 puts six '*' between its values", "rec 409 1 - digits \"123\"\nrec 536 1 - w 1\n", 302, 1,
         [](const run_state &rs) { return " 2  " + padded(rs, 409, 1, none, 40) + "******  " + value_of(rs, 536, 1).text; }},
        {"326 first line reads record 1", "rec 515 0 - w 3\nrec 515 1 - w 7\n", 326, 0,
         [](const run_state &rs) { return "T1423" + spaces(15) + value_of(rs, 515, 1).text; }},
        {"326 second line reads record 0", "rec 515 0 - w 3\nrec 515 1 - w 7\n", 326, 1,
         [](const run_state &rs) { return "T1435" + spaces(15) + value_of(rs, 515, 0).text; }},
        {"336 value after the number", "rec 514 41 - digits \"0711\"\n", 336, 41,
         [](const run_state &rs) { return "T1230  42: " + value_of(rs, 514, 41).text; }},
        {"54 line 49 reads entries 98 and 99", "rec 5 98 - digits \"0711\"\nrec 5 99 - digits \"12\"\n", 54, 49,
         [](const run_state &rs) {
             return "99    " + filled(rs, 5, 98, none, 25) + spaces(5) + "100   " + filled(rs, 5, 99, none, 25) + spaces(5);
         }},
        {"60 reads list 2 at entries 8 and 9", "rec 246 2 8 digits \"5\"\nrec 246 2 9 digits \"678\"\n", 60, 4,
         [](const run_state &rs) {
             return "9     " + filled(rs, 246, 2, 8, 25) + spaces(5) + "10    " + filled(rs, 246, 2, 9, 25) + spaces(5);
         }},
        {"76 reads list 4 of table 247", "rec 247 4 0 digits \"9\"\n", 76, 0,
         [](const run_state &rs) {
             return "1     " + filled(rs, 247, 4, 0, 25) + spaces(5) + "2     " + hyphens(25) + spaces(5);
         }},
        {"289 reads table 212 with the entry as second index", "rec 212 2 3 w 1\nrec 212 3 3 w 2\n", 289, 3,
         [](const run_state &rs) { return "04  " + padded(rs, 212, 2, 3, 20) + value_of(rs, 212, 3, 3).text; }},
    };
    for (const value_case &c : cases) {
        kds_test::image img(c.image);
        run_state rs = kds_test::prepared_run();
        const std::string got = row_of(rs, c.element, c.repeat);  // the cursor first, then the expected values
        EXPECT_EQ(got, c.expected(rs)) << c.what;
    }
}

// The elements whose value is a numbered row are exactly the elements with a row layout.
TEST(NumberedRows, EveryNumberedElementHasALayout) {
    namespace tables = kds::element_tables;
    namespace rows = kds::numbered_row_table;
    for (unsigned e = 0; e < kds::element_limit; ++e) {
        const tables::value_action &a = tables::value_table[e];
        const bool numbered = a.source == tables::value_source::handler && a.handler == kds::row_kind::numbered;
        EXPECT_EQ(numbered, rows::layout_lookup[e].kind != rows::layout_kind::none) << e;
    }
}

}  // namespace

// A row whose values all have no record is written from its layout made at compile time;
// text and value cells are those of its steps run one by one, at the first and the last
// repeat, on an empty image and where one value of the row has a record (which the steps
// then write). Rows that the layout cannot take (texts of the language, a value keeping
// its column by its width) are run step by step alone.
TEST(NumberedRows, RowWithoutRecordsIsItsStepsLaidOutAtCompileTime) {
    struct image_case {
        const char *what;
        const char *body;
    };
    const image_case images[] = {
        {"empty image", ""},
        {"a value of element 358", "rec 344 0 3 w 7\nrec 344 253 15 w 9\n"},
        {"a value of element 166", "rec 310 0 - chars \"ab\"\nrec 310 7 - chars \"cd\"\n"},
    };
    for (const image_case &ic : images) {
        kds_test::image img(ic.body);
        for (const kds::numbered_row_table::numbered_row &n : kds::numbered_row_table::numbered_rows) {
            if (!n.by_repeat.empty()) continue;
            for (uint16_t repeat : {uint16_t(0), static_cast<uint16_t>(n.repeats - 1)}) {
                SCOPED_TRACE(testing::Message() << ic.what << ", element " << n.element << " repeat " << repeat);
                run_state laid_out = kds_test::prepared_run();
                run_state stepped = kds_test::prepared_run();
                for (run_state *rs : {&laid_out, &stepped}) {
                    kds_test::place_cursor(*rs, n.element, repeat);
                    rs->line_len = 0;
                    kds::clear_line_records(*rs);
                }
                kds::print_numbered_row(laid_out);
                kds::run_steps(stepped, n.cells);
                ASSERT_EQ(line(laid_out), line(stepped));
                ASSERT_EQ(laid_out.records.cell_count, stepped.records.cell_count);
                for (unsigned k = 0; k < stepped.records.cell_count; ++k) {
                    const kds::value_cell &a = laid_out.records.cells[k], &b = stepped.records.cells[k];
                    EXPECT_EQ(a.start, b.start) << "cell " << k;
                    EXPECT_EQ(a.length, b.length) << "cell " << k;
                    EXPECT_EQ(a.record.table, b.record.table) << "cell " << k;
                    EXPECT_EQ(a.record.idx1, b.record.idx1) << "cell " << k;
                    EXPECT_EQ(a.record.idx2, b.record.idx2) << "cell " << k;
                    EXPECT_EQ(a.via.table, b.via.table) << "cell " << k;
                    EXPECT_EQ(a.present, b.present) << "cell " << k;
                    EXPECT_EQ(a.keyed, b.keyed) << "cell " << k;
                }
            }
        }
    }
}
