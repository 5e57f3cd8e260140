// Slot rows: the port counts of the slot port rows by element and module type, the walk
// of elements 178, 180 and 182 over the slots, the call number or hyphens of element 182,
// and the module row of element 292 with its bound on slot 6. Value texts come from
// format_table_value itself, so the expected cells follow whatever the value catalogues
// render; the records of neighbouring ports differ in their read count.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "captions/captions.h"
#include "elements/elements.h"
#include "elements/port_scans.h"
#include "elements/row_handlers.h"
#include "formatters/table_value.h"
#include "output/line_buffer.h"
#include "test_support.h"

namespace {

using kds::run_state;
using kds_test::line;

using kds_test::caption_of;
using kds_test::spaces;

// What format_table_value appends for (table, idx1, idx2), padded to w by its result.
std::string padded_value(const run_state &rs, int table, uint16_t idx1, uint16_t idx2, unsigned w) {
    return kds_test::padded(kds_test::value_cell(rs, table, idx1, idx2), w);
}

using kds_test::walk;
using kds_test::walk_rows;

// relport statements for ports 0 to 16 of `slot`: physical port 100 x slot + port.
std::string relports(unsigned slot) {
    std::string body;
    for (unsigned p = 0; p <= 16; ++p)
        body += "relport " + std::to_string(slot) + " " + std::to_string(p) + " " + std::to_string(100 * slot + p) +
                "\n";
    return body;
}

// ---------------------------------------------------------------------------------------
// Physical port of a slot port
// ---------------------------------------------------------------------------------------

struct port_count_case {
    uint16_t element;
    const char *module;  // the items of the table-424 record of slot 1
    uint16_t ports;      // 0: the module has no ports for the element
};

// The last port of each module type has its physical port number; the port after it has
// none, though the conversion knows it. A one-byte module record reads as its type.
TEST(PhysicalPortOf, PortCountsByElementAndModuleType) {
    const port_count_case cases[] = {
        {178, "w 1", 4},   {182, "w 1", 4},   {178, "w 2", 2},   {182, "w 2", 2},   {178, "w 142", 8},
        {182, "w 142", 8}, {178, "w 144", 8}, {182, "w 144", 8}, {180, "w 3", 1},   {180, "w 146", 1},
        {180, "w 1", 0},   {178, "w 3", 0},   {182, "w 146", 0}, {178, "w 9", 0},   {178, "w 0xFFFF", 0},
        {178, "b 1", 4},
    };
    for (const port_count_case &c : cases) {
        SCOPED_TRACE(std::to_string(c.element) + ": " + c.module);
        kds_test::image img(std::string("rec 424 1 - ") + c.module + "\n" + relports(1));
        run_state rs = kds_test::prepared_run();
        kds_test::place_cursor(rs, c.element, 100);
        kds_test::dirty_stack(0xAB);
        if (c.ports > 0) {
            EXPECT_EQ(kds::physical_port_of(rs, 1, c.ports - 1), 100 + c.ports - 1);
        }
        EXPECT_EQ(kds::physical_port_of(rs, 1, c.ports), kds::no_physical_port);
    }
}

// A slot without a module record, or a port the conversion does not know, has no
// physical port number.
TEST(PhysicalPortOf, MissingModuleOrConversion) {
    kds_test::image img("rec 424 2 - w 1\nrelport 2 0 7\n" + relports(3));
    run_state rs = kds_test::prepared_run();
    kds_test::place_cursor(rs, 178, 100);
    EXPECT_EQ(kds::physical_port_of(rs, 2, 0), 7);
    EXPECT_EQ(kds::physical_port_of(rs, 2, 1), kds::no_physical_port);
    EXPECT_EQ(kds::physical_port_of(rs, 3, 0), kds::no_physical_port);
}

// ---------------------------------------------------------------------------------------
// Slot port rows
// ---------------------------------------------------------------------------------------

// Records of tables 476 and 477 for ports 0 to 4 of slots 1 to 5: port p holds p + 1
// elements, so a value read at the wrong port pads differently.
std::string slot_port_records() {
    std::string body;
    for (int table : {476, 477})
        for (unsigned s = 1; s <= 5; ++s)
            for (unsigned p = 0; p <= 4; ++p) {
                body += "rec " + std::to_string(table) + " " + std::to_string(s) + " " + std::to_string(p) + " w";
                for (unsigned k = 0; k <= p; ++k) body += " " + std::to_string(s);
                body += "\n";
            }
    return body;
}

struct slot_walk_case {
    const char *what;
    uint16_t element;
    std::string image;
    std::vector<std::pair<int, std::string>> rows;  // repeat, port cell ("" for no value)
};

// Elements 178 and 180 list the ports of their module types with the value of their table
// at (slot, port); a missing physical port ends its slot, and when slot 6 has nothing more
// the line becomes the element's last (repeat 600) without a value.
TEST(SlotPortRow, WalksTheSlots) {
    const slot_walk_case cases[] = {
        {"178, a type-1 module in slot 3 and nothing else", 178, "rec 424 3 - w 1\n" + relports(3),
         {{300, "0301"}, {301, "0302"}, {302, "0303"}, {303, "0304"}, {600, ""}}},
        {"178, the first port without a physical port ends the slot", 178,
         "rec 424 1 - w 3\n" + relports(1) + "rec 424 2 - w 1\nrelport 2 1 5\nrec 424 4 - w 2\n" + relports(4),
         {{400, "0401"}, {401, "0402"}, {600, ""}}},
        {"180, only modules of type 3 or 146, one port each", 180,
         "rec 424 1 - w 1\nrec 424 2 - w 3\nrec 424 3 - w 146\nrec 424 4 - w 142\nrec 424 5 - w 3\n" + relports(1) +
             relports(2) + relports(3) + relports(4),
         {{200, "0201"}, {300, "0301"}, {600, ""}}},
    };
    for (const slot_walk_case &c : cases) {
        SCOPED_TRACE(c.what);
        kds_test::image img(c.image + slot_port_records());
        run_state rs = kds_test::prepared_run();
        kds_test::place_cursor(rs, c.element, 100);
        const int table = c.element == 178 ? 476 : 477;
        walk_rows expected;
        for (const auto &[repeat, port] : c.rows) {
            const uint16_t slot = static_cast<uint16_t>(repeat / 100), p = static_cast<uint16_t>(repeat % 100);
            expected.emplace_back(repeat, port.empty() ? "" : port + spaces(7) + padded_value(rs, table, slot, p, 19));
        }
        EXPECT_EQ(walk(rs, kds::print_slot_port_row), expected);
    }
}

// Element 182 shows the call number of the station on the port (logical port p, 0) left-
// aligned in 6, or 7 hyphens for a trunk, a port without a logical port, or a port the
// conversion does not know.
TEST(SlotPortRow, Element182CallNumberOrHyphens) {
    kds_test::image img("rec 424 1 - w 2\n" + relports(1) + "rec 424 2 - w 1\n" + relports(2) + R"(
phylog 1 0 0 5
phylog 1 1 0 140
phylog 1 0 1 7
phylog 2 0 0 none
phylog 2 1 0 123
phylog 2 3 0 124
rec 56 5 - digits "4711"
rec 56 7 - digits "77"
rec 56 123 - digits "1234567"
)");
    run_state rs = kds_test::prepared_run();
    kds_test::place_cursor(rs, 182, 100);
    const walk_rows expected = {
        {100, "0101  4711  "},   {101, "0102  -------"}, {200, "0201  -------"}, {201, "0202  123456"},
        {202, "0203  -------"},  {203, "0204  -------"}, {600, ""},
    };
    EXPECT_EQ(walk(rs, kds::print_slot_port_row), expected);
}

// The line on which the walk runs out takes the group line end and ends the element.
TEST(SlotPortRow, LastLineTakesTheGroupLineEnd) {
    kds_test::image img("rec 424 2 - w 1\n");
    run_state rs = kds_test::prepared_run();
    kds_test::place_cursor(rs, 178, 100);
    const std::string caption = caption_of(rs);
    kds::render_element_line(rs);
    EXPECT_EQ(line(rs), caption + "\r\n\r\n");
    EXPECT_EQ(rs.cursor.repeat_index, 600);
    ASSERT_TRUE(kds::advance_cursor(rs));
    EXPECT_NE(kds::current_element(rs), 178);
}

// ---------------------------------------------------------------------------------------
// Module row (element 292)
// ---------------------------------------------------------------------------------------

struct module_name_case {
    uint16_t module_type;
    uint16_t text;
};

// Names of module types from each column of the catalogue, types that share a name, and
// types without one.
TEST(ModuleRow, NameOfModuleType) {
    const module_name_case cases[] = {
        {1, 1286},    {12, 1291},   {7, 1780},    {13, 1292},   {67, 1751},   {210, 1751},  {140, 1510},
        {142, 1284},  {144, 1284},  {226, 1290},  {230, 1304},  {235, 1273},  {0, 0xFFFF},  {17, 0xFFFF},
        {236, 0xFFFF},
    };
    for (const module_name_case &c : cases) {
        SCOPED_TRACE(c.module_type);
        kds_test::image img("rec 424 4 - w " + std::to_string(c.module_type) + "\n");
        run_state rs = kds_test::prepared_run();
        kds_test::place_cursor(rs, 292, 4);
        EXPECT_EQ(kds::module_type_text(rs), c.text);
    }
}

struct module_walk_case {
    const char *what;
    std::string image;
    walk_rows rows;
};

// Element 292 starts at slot 2 and looks as far as slot 6, one beyond its repeats: a
// module there is listed and the element ends without reaching its last repeat.
TEST(ModuleRow, WalksSlots2To6) {
    const module_walk_case cases[] = {
        {"modules in slots 3 and 6", "rec 424 3 - w 3\nrec 424 6 - w 235\n",
         {{3, " 3        T1278"}, {6, " 6        T1273"}}},
        {"no modules", "rec 424 1 - w 3\nrec 424 7 - w 3\n", {{6, ""}}},
        {"module in slot 2, then one without a name and one of type 0xFFFF",
         "rec 424 2 - w 142\nrec 424 3 - w 17\nrec 424 4 - w 0xFFFF\nrec 424 5 - w 210\n",
         {{2, " 2        T1284"}, {5, " 5        T1751"}}},
    };
    for (const module_walk_case &c : cases) {
        SCOPED_TRACE(c.what);
        kds_test::image img(c.image);
        run_state rs = kds_test::prepared_run();
        kds_test::place_cursor(rs, 292, 2);
        EXPECT_EQ(walk(rs, kds::print_module_row), c.rows);
    }
}

// A scan that runs to slot 6 leaves the repeat index beyond the last repeat: no group line
// end, whether slot 6 holds a module or not; a module found on the last repeat gets it.
TEST(ModuleRow, GroupLineEnd) {
    struct group_case {
        const char *image;
        uint16_t repeat;
        std::string value;
        std::string line_ends;
    };
    const group_case cases[] = {
        {"", 2, "", "\r\n"},
        {"rec 424 6 - w 235\n", 4, " 6        T1273", "\r\n"},
        {"rec 424 5 - w 235\n", 4, " 5        T1273", "\r\n\r\n"},
    };
    for (const group_case &c : cases) {
        SCOPED_TRACE(c.image);
        kds_test::image img(c.image);
        run_state rs = kds_test::prepared_run();
        kds_test::place_cursor(rs, 292, c.repeat);
        const std::string caption = caption_of(rs);
        kds::render_element_line(rs);
        EXPECT_EQ(line(rs), caption + c.value + c.line_ends);
    }
}

}  // namespace
