// Trunk port rows: the trunk index of a port by its module type and logical port, the
// walk over the ports of slots 1 to 6 (or of slot 0) that the rows make with the repeat
// index, the module types of the trunk module rows, and the cells of every row. Value
// texts come from format_table_value itself, so the expected cells follow whatever the
// value catalogues render; records at the wrong index differ in their read count.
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

using kds_test::cell;
using kds_test::padded;
using kds_test::spaces;

// What format_table_value appends for a record of a one-index table, and its result n.
cell value(const run_state &rs, int table, uint16_t idx) { return kds_test::value_cell(rs, table, idx); }

using kds_test::walk;
using kds_test::walk_rows;

// ---------------------------------------------------------------------------------------
// Trunk index of a port
// ---------------------------------------------------------------------------------------

struct plan_case {
    uint16_t module_type;
    uint16_t ports;  // N
    char split;      // 'p': b = p div 2, c = p mod 2; 'c': b = 0, c = p; 'b': b = p, c = 0
};

// Every module type with ports: its last port is converted with its own b and c, and the
// port after it is missing even where the conversion would know it.
TEST(TrunkIndexOfPort, PortsOfEachModuleType) {
    const plan_case cases[] = {
        {1, 8, 'p'},   {2, 4, 'p'},   {142, 16, 'p'}, {144, 16, 'p'}, {3, 30, 'c'},   {146, 30, 'c'},
        {9, 8, 'b'},   {169, 8, 'b'}, {14, 2, 'b'},   {15, 4, 'b'},    {161, 4, 'b'},  {177, 4, 'b'},
        {235, 1, 'b'},
    };
    auto bc = [](char split, unsigned p) {
        switch (split) {
        case 'p': return std::to_string(p / 2) + " " + std::to_string(p % 2);
        case 'c': return "0 " + std::to_string(p);
        default: return std::to_string(p) + " 0";
        }
    };
    for (const plan_case &c : cases) {
        SCOPED_TRACE(c.module_type);
        const std::string body = "rec 424 2 - w " + std::to_string(c.module_type) + "\nphylog 2 " +
                                 bc(c.split, c.ports - 1u) + " 130\nphylog 2 " + bc(c.split, c.ports) + " 131\n";
        kds_test::image img(body);
        EXPECT_EQ(kds::trunk_index_of_port(2, c.ports - 1), 6);
        EXPECT_EQ(kds::trunk_index_of_port(2, c.ports), kds::no_trunk_port);
    }
}

struct index_case {
    const char *what;
    uint16_t slot;
    uint16_t port;
    uint8_t expected;
};

// Result codes: the trunk range 124 to 143, ports outside it or without a logical port
// (254), and a missing module, a type without ports, a failed conversion (255). A module
// record of one byte reads as its type: the buffer is zeroed, not stack bytes.
TEST(TrunkIndexOfPort, ResultCodes) {
    kds_test::image img(R"(
rec 424 1 - w 1
phylog 1 0 0 123
phylog 1 0 1 124
phylog 1 1 0 130
phylog 1 1 1 143
phylog 1 2 0 144
phylog 1 2 1 none
phylog 1 3 0 5
rec 424 2 - b 9
phylog 2 1 0 126
rec 424 3 - w 4
phylog 3 0 0 124
phylog 3 0 1 124
rec 424 4 - w 0xFFFF
phylog 4 0 0 124
phylog 5 0 0 124
)");
    const index_case cases[] = {
        {"logical 123: below the range", 1, 0, kds::not_a_trunk},
        {"logical 124: trunk index 0", 1, 1, 0},
        {"logical 130: trunk index 6", 1, 2, 6},
        {"logical 143: trunk index 19", 1, 3, 19},
        {"logical 144: above the range", 1, 4, kds::not_a_trunk},
        {"port without a logical port", 1, 5, kds::not_a_trunk},
        {"logical 5: a station", 1, 6, kds::not_a_trunk},
        {"conversion fails", 1, 7, kds::no_trunk_port},
        {"one-byte module record", 2, 1, 2},
        {"module type without ports", 3, 0, kds::no_trunk_port},
        {"module type 0xFFFF", 4, 0, kds::no_trunk_port},
        {"slot without module", 5, 0, kds::no_trunk_port},
    };
    for (const index_case &c : cases) {
        SCOPED_TRACE(c.what);
        kds_test::dirty_stack(0xAB);
        EXPECT_EQ(kds::trunk_index_of_port(c.slot, c.port), c.expected);
    }
}

// ---------------------------------------------------------------------------------------
// The walk over the ports
// ---------------------------------------------------------------------------------------

// Records of tables 115 and 56 for every trunk index t: table 115 holds t + 1 elements of
// value t (a read count of t + 1), and the call number of station t ends in t.
std::string element_100_records() {
    std::string body;
    for (unsigned t = 0; t < 20; ++t) {
        body += "rec 115 " + std::to_string(t) + " - w";
        for (unsigned k = 0; k <= t; ++k) body += " " + std::to_string(t);
        body += "\nrec 56 " + std::to_string(t) + " - digits \"9" + std::to_string(t) + "\"\n";
    }
    return body;
}

// A row of element 100 for the port shown as `port` and trunk index t; the call number of
// table 116 keeps its 6 columns when it is missing.
std::string row_100(const run_state &rs, const std::string &port, uint16_t t) {
    return port + "  " + spaces(8) + padded(value(rs, 115, t), 12) + spaces(8) + kds_test::kept(value(rs, 116, t), 6) +
           spaces(6);
}

struct walk_case {
    const char *what;
    std::string image;
    std::vector<std::pair<int, std::pair<std::string, int>>> rows;  // repeat, port cell, trunk index (-1: no value)
};

// Element 100 walks slots 1 to 6: a port that is no trunk tries the next port, a missing
// port ends its slot, and when slot 6 has nothing more the line becomes the element's
// last (repeat 600) without a value.
TEST(TrunkPortRow, WalksTheSlots) {
    const walk_case cases[] = {
        {"trunk ports only in slot 2, no modules in slots 3 to 6",
         R"(
rec 424 2 - w 3
phylog 2 0 0 130
phylog 2 0 1 none
phylog 2 0 2 124
phylog 2 0 3 17
phylog 2 0 4 131
)",
         {{200, {"0201", 6}}, {202, {"0203", 0}}, {204, {"0205", 7}}, {600, {"", -1}}}},
        {"type 1 in slot 1: ports 0 to 7 by pairs, port 8 goes on to slot 2",
         R"(
rec 424 1 - w 1
phylog 1 0 0 123
phylog 1 0 1 124
phylog 1 1 0 144
phylog 1 1 1 130
phylog 1 2 0 none
phylog 1 2 1 125
phylog 1 3 0 126
phylog 1 3 1 143
phylog 1 4 0 127
rec 424 2 - w 235
phylog 2 0 0 133
phylog 2 1 0 134
)",
         {{101, {"0102", 0}},
          {103, {"0104", 6}},
          {105, {"0106", 1}},
          {106, {"0107", 2}},
          {107, {"0108", 19}},
          {200, {"0201", 9}},
          {600, {"", -1}}}},
        {"no module in any slot", "", {{600, {"", -1}}}},
        {"slot 6 port 0 is a trunk port: the last repeat has a value",
         "rec 424 6 - w 235\nphylog 6 0 0 140\n", {{600, {"0601", 16}}}},
        {"slot 6 port 0 is no trunk port: the scan stays on the last repeat",
         "rec 424 4 - w 14\nphylog 4 0 0 135\nphylog 4 1 0 none\nrec 424 6 - w 235\nphylog 6 0 0 5\n",
         {{400, {"0401", 11}}, {600, {"", -1}}}},
    };
    for (const walk_case &c : cases) {
        SCOPED_TRACE(c.what);
        kds_test::image img(c.image + element_100_records());
        run_state rs = kds_test::prepared_run();
        kds_test::place_cursor(rs, 100, 100);
        walk_rows expected;
        for (const auto &[repeat, shown] : c.rows)
            expected.emplace_back(repeat, shown.second < 0 ? "" : row_100(rs, shown.first, shown.second));
        EXPECT_EQ(walk(rs, kds::print_trunk_port_row), expected);
    }
}

// Element 100 with a type-3 module in slot 1: all 30 ports are converted with b = 0 and
// c = p; port 30 is not tried.
TEST(TrunkPortRow, Type3ModuleHasThirtyPorts) {
    std::string body = "rec 424 1 - w 3\n";
    for (unsigned p = 0; p <= 30; ++p)
        body += "phylog 1 0 " + std::to_string(p) + (p % 2 == 0 ? " 124\n" : " 7\n");
    kds_test::image img(body + element_100_records());
    run_state rs = kds_test::prepared_run();
    kds_test::place_cursor(rs, 100, 100);
    walk_rows expected;
    for (unsigned p = 0; p < 30; p += 2) {
        const std::string port = "01" + std::string(1, char('0' + (p + 1) / 10)) + char('0' + (p + 1) % 10);
        expected.emplace_back(100 + p, row_100(rs, port, 0));
    }
    expected.emplace_back(600, "");
    EXPECT_EQ(walk(rs, kds::print_trunk_port_row), expected);
}

// The line on which the walk runs out is the element's last: caption, no value, the
// group line end and the final line end, also when the last repeat's port is no trunk.
TEST(TrunkPortRow, LastLineTakesTheGroupLineEnd) {
    for (const char *body : {"", "rec 424 6 - w 235\nphylog 6 0 0 5\n"}) {
        SCOPED_TRACE(body);
        kds_test::image img(body);
        run_state rs = kds_test::prepared_run();
        kds_test::place_cursor(rs, 100, 100);
        run_state copy = rs;
        copy.line_len = 0;
        kds::compose_caption(copy);
        kds::render_element_line(rs);
        EXPECT_EQ(line(rs), line(copy) + "\r\n\r\n");
        EXPECT_EQ(rs.cursor.repeat_index, 600);
        ASSERT_TRUE(kds::advance_cursor(rs));
        EXPECT_NE(kds::current_element(rs), 100);
    }
}

// ---------------------------------------------------------------------------------------
// Trunk module rows
// ---------------------------------------------------------------------------------------

// Element 193 skips the trunk ports of a type-1 module (not a trunk module type) but takes
// the trunk port of the last repeat, slot 6 port 0, whatever its module.
TEST(TrunkModuleRow, Element193ListsTrunkModulesAndTheLastRepeat) {
    kds_test::image img(R"(
rec 424 1 - w 1
phylog 1 0 0 124
phylog 1 0 1 125
rec 424 2 - w 9
phylog 2 0 0 126
phylog 2 1 0 none
phylog 2 2 0 127
rec 424 3 - w 142
phylog 3 0 0 128
rec 424 6 - w 1
phylog 6 0 0 130
rec 131 126 - w 1 1 1
rec 131 127 - w 1 1 1 1
rec 131 130 - w 1 1 1 1 1
)");
    run_state rs = kds_test::prepared_run();
    kds_test::place_cursor(rs, 193, 100);
    auto row_193 = [&](const std::string &port, uint16_t t) {
        return port + "  " + padded(value(rs, 131, t + 124), 20) + value(rs, 128, t).text;
    };
    const walk_rows expected = {{200, row_193("0201", 2)}, {202, row_193("0203", 3)}, {600, row_193("0601", 6)}};
    EXPECT_EQ(walk(rs, kds::print_trunk_module_row), expected);
}

// Element 193 with trunk ports only on modules that are not trunk module types, and none
// on slot 6: no rows, and the line at repeat 600 ends the element.
TEST(TrunkModuleRow, NoTrunkModuleEndsOnTheLastRepeat) {
    kds_test::image img("rec 424 2 - w 3\nphylog 2 0 0 124\nphylog 2 0 1 125\n");
    run_state rs = kds_test::prepared_run();
    kds_test::place_cursor(rs, 193, 100);
    EXPECT_EQ(walk(rs, kds::print_trunk_module_row), (walk_rows{{600, ""}}));
}

struct slot0_case {
    const char *what;
    uint16_t element;
    int repeats;
    std::string image;
    walk_rows rows;  // row texts without their value cell
};

// Elements 121, 196 and 199 walk ports 0 to 19 of slot 0. With one repeat only port 0 is
// looked at; a port that is no trunk leaves that line without a value. With 20 repeats a
// missing port goes on to slot 1, beyond the repeats: the element ends on that line.
TEST(TrunkModuleRow, Slot0Elements) {
    const slot0_case cases[] = {
        {"121, one repeat, port 0 a trunk port", 121, 1, "rec 424 0 - w 15\nphylog 0 0 0 130\n", {{0, "0001  "}}},
        {"121, one repeat, port 0 no trunk port", 121, 1, "rec 424 0 - w 15\nphylog 0 0 0 5\nphylog 0 1 0 130\n",
         {{0, ""}}},
        {"196, 20 repeats on a 4-port module",
         196,
         20,
         "rec 424 0 - w 15\nphylog 0 0 0 124\nphylog 0 1 0 none\nphylog 0 2 0 139\nphylog 0 3 0 125\n",
         {{0, "0001  "}, {2, "0003  "}, {3, "0004  "}, {100, ""}}},
        {"199, 20 repeats, a module of a type that is no trunk module type", 199, 20,
         "rec 424 0 - w 1\nphylog 0 0 0 124\nphylog 0 0 1 125\nrec 424 1 - w 9\nphylog 1 0 0 126\n", {{100, ""}}},
    };
    for (const slot0_case &c : cases) {
        SCOPED_TRACE(c.what);
        kds_test::image img(c.image);
        run_state rs = kds_test::prepared_run();
        kds_test::place_cursor(rs, c.element, 0, c.repeats);
        EXPECT_EQ(walk(rs, kds::print_trunk_module_row), c.rows);
    }
}

// ---------------------------------------------------------------------------------------
// Cells of each row
// ---------------------------------------------------------------------------------------

struct cells_case {
    uint16_t element;
    uint16_t repeat;  // where the walk starts: 100 (slot 1) or 0 (slot 0); it finds port 3
    std::string (*cells)(const run_state &rs);
};

// Port 3 of slots 0 and 1 has logical port 130: trunk index 6. Every table holds a record
// at 6, at 130 (= 6 + 124) and at 127 (= repeat 3 + 124), each with its own read count, so
// a row that reads the wrong index shows it in its padding or its value.
TEST(TrunkRows, CellsOfEachElement) {
    std::string body = R"(
rec 424 0 - w 9
phylog 0 0 0 none
phylog 0 1 0 none
phylog 0 2 0 none
phylog 0 3 0 130
rec 424 1 - w 9
phylog 1 0 0 none
phylog 1 1 0 none
phylog 1 2 0 none
phylog 1 3 0 130
rec 56 0 - digits "4711"
rec 56 1 - digits "815"
rec 56 2 - digits "12"
)";
    for (int table : {115, 116, 384, 94, 450, 125, 405, 49, 416, 127, 131, 128, 572, 575}) {
        const std::string t = std::to_string(table);
        body += "rec " + t + " 6 - w 0\n";
        body += "rec " + t + " 130 - w 1 1 1\n";
        body += "rec " + t + " 127 - w 2 2 2 2 2 2 2\n";
    }
    kds_test::image img(body);
    const cells_case cases[] = {
        {100, 100,
         [](const run_state &rs) {
             return spaces(8) + padded(value(rs, 115, 6), 12) + spaces(8) + value(rs, 116, 6).text + spaces(6);
         }},
        {118, 100, [](const run_state &rs) { return spaces(8) + value(rs, 384, 6).text; }},
        {125, 100, [](const run_state &rs) { return value(rs, 94, 6).text; }},
        {150, 100, [](const run_state &rs) { return value(rs, 450, 130).text; }},
        {247, 100,
         [](const run_state &rs) {
             const cell c = value(rs, 125, 6);
             const unsigned n = c.n < 5 ? 5 : c.n;
             return c.text + std::string(n - c.n, '-') + spaces(kds::pad_count(20, n));
         }},
        {267, 100, [](const run_state &rs) { return value(rs, 405, 6).text; }},
        {286, 100, [](const run_state &rs) { return value(rs, 49, 130).text; }},
        {343, 100, [](const run_state &rs) { return value(rs, 416, 6).text; }},
        {193, 100, [](const run_state &rs) { return padded(value(rs, 131, 130), 20) + value(rs, 128, 6).text; }},
        {121, 0, [](const run_state &rs) { return value(rs, 127, 127).text; }},
        {196, 0, [](const run_state &rs) { return value(rs, 572, 127).text; }},
        {199, 0, [](const run_state &rs) { return value(rs, 575, 127).text; }},
    };
    for (const cells_case &c : cases) {
        SCOPED_TRACE(c.element);
        run_state rs = kds_test::prepared_run();
        kds_test::place_cursor(rs, c.element, c.repeat, c.repeat == 0 ? 20 : -1);
        const bool module_row = c.element == 121 || c.element == 193 || c.element == 196 || c.element == 199;
        rs.line_len = 0;
        (module_row ? kds::print_trunk_module_row : kds::print_trunk_port_row)(rs);
        ASSERT_EQ(rs.cursor.repeat_index, c.repeat + 3);
        EXPECT_EQ(line(rs), (c.repeat == 0 ? "0004  " : "0104  ") + c.cells(rs));
    }
}

}  // namespace
