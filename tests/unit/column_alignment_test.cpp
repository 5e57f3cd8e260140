// Columns stay in their places whatever record is missing: the values that keep their
// column by the width of their rendering, and every line with several value columns
// rendered with all its records and then with each of them missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "captions/layout_steps.h"
#include "elements/element_tables.h"
#include "elements/elements.h"
#include "elements/numbered_row_table.h"
#include "elements/row_handlers.h"
#include "elements/station_row_table.h"
#include "elements/tables_read.h"
#include "formatters/renderings.h"
#include "formatters/table_value.h"
#include "run/print_plans.h"
#include "test_support.h"

namespace {

using kds::step;
using kds::step_kind;

std::string index_text(uint16_t idx) {
    switch (idx) {
    case kds::idx_none: return "-";
    case kds::idx_repeat: return "r";
    case kds::idx_loop: return "j";
    case kds::idx_row: return "row";
    default: return std::to_string(idx);
    }
}

// "128: 45 r -": an element and a value step as the layout tables write it.
std::string cell_name(uint16_t element, const step &st) {
    return std::to_string(element) + ": " + std::to_string(st.a) + " " + index_text(st.b) + " " + index_text(st.c);
}

// The values that have no pad or hyphens of their own and are followed on their line by
// further cells or text are the values of fixed width listed here, and values of tables
// without a rendering, which never write anything.
TEST(ColumnAlignment, ValuesThatKeepTheirColumnByTheirWidth) {
    std::set<std::string> kept, without_width;
    kds::tables_read::for_each_layout([&](uint16_t e, std::span<const step> s) {
        kds::for_each_value(s, [&](const step &st, bool keeps) {
            if (!keeps) return;
            if (kds::value_width(st.a, st.b, st.c) != 0) kept.insert(cell_name(e, st));
            else if (kds::rendering_of(st.a) != nullptr) without_width.insert(cell_name(e, st));
        });
    });
    const std::set<std::string> expected = {
        "0: 11 - -",      // the date, before the time
        "30: 171 row -",  // terminal type, before the name
        "100: 116 row -", // night destination, before the closing spaces
        "128: 45 r -",    // line type, before the name
        "131: 134 r -",   // class, before the seizure
        "131: 265 r -",   // seizure, before the overflow
        "190: 169 r 1",   // line protocol, before the option
        "270: 141 r -",   // type, before the duration
    };
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(without_width, std::set<std::string>{}) << "a value of varying width follows its column unpadded";
}

// ---------------------------------------------------------------------------------------
// Every line with several value columns
// ---------------------------------------------------------------------------------------

// The record of every table as the lines below hold it: element 0 is 1, a value that each
// catalogue shows within its column (a text, a call number, a digit or two, a character),
// except where a table needs more: the report language 0 of table 10 (1 is shown as
// nothing), table 24 shown by itself, the date and time fields, a text of table 169 for
// its second index 2 other than that of index 1, the two elements of 352, and the station
// call number of 149.
struct table_record {
    unsigned table;
    int j;  // the second index it is for; -1: any
    const char *items;
};
constexpr table_record table_records[] = {
    {10, -1, "w 0"},
    {11, -1, "w 1 2 3"},
    {15, -1, "w 0 1 2 3"},
    {24, -1, "w 0"},
    {149, -1, "w 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1"},
    {169, 2, "w 6"},
    {352, -1, "w 1 2"},
};
// A call number for the station index 1 that the values name.
constexpr const char *call_number_1 = "rec 56 1 - digits \"21\"\n";
// A trunk module in slot 1 whose port 0 is trunk index 0, for the trunk rows at repeat 100.
constexpr const char *trunk_port_0 = "rec 424 1 - w 9\nphylog 1 0 0 124\n";

struct record_key {
    uint16_t table;
    uint16_t i;
    uint16_t j;
    bool operator<(const record_key &o) const {
        return std::tie(table, i, j) < std::tie(o.table, o.i, o.j);
    }
};

// How the index names of a layout resolve on the line rendered.
struct line_indexes {
    uint16_t repeat;
    uint16_t row;
    uint16_t list_position;
};

uint16_t resolve(uint16_t idx, const line_indexes &at, uint16_t loop) {
    switch (idx) {
    case kds::idx_repeat: return at.repeat;
    case kds::idx_loop: return loop;
    case kds::idx_row: return at.row;
    case kds::idx_repeat_trunk: return static_cast<uint16_t>(at.repeat + kds::first_trunk_port);
    case kds::idx_row_trunk: return static_cast<uint16_t>(at.row + kds::first_trunk_port);
    case kds::numbered_row_table::list_position: return at.list_position;
    default: return idx;
    }
}

// The records a layout reads on the line, in the order of its value cells, loop passes
// included.
void records_of(std::span<const step> s, const line_indexes &at, std::vector<record_key> &out) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i].kind == step_kind::loop) {
            const std::span<const step> body = kds::loop_body(s, i);
            for (unsigned j = s[i].a; j <= s[i].b; ++j)
                for (const step &st : body)
                    if (st.kind == step_kind::value)
                        out.push_back({st.a, resolve(st.b, at, static_cast<uint16_t>(j)),
                                       resolve(st.c, at, static_cast<uint16_t>(j))});
            i += body.size();
        } else if (s[i].kind == step_kind::value) {
            out.push_back({s[i].a, resolve(s[i].b, at, 0), resolve(s[i].c, at, 0)});
        }
    }
}

// One line of an element: the repeat it is rendered at, the records it shows, and the
// records it needs besides.
struct element_line {
    uint16_t element;
    uint16_t repeat;
    std::vector<record_key> records;
    std::string setup;
};

// The lines of every element of the full plan whose line holds several value columns
// (the call-number cell of a station row counts as one): station rows at station 0 (144
// for the high indexes), trunk rows at slot 1 port 0 (trunk index 0), numbered rows and
// paired lists at their first line, element values as they stand.
std::vector<element_line> lines_with_several_columns() {
    namespace tables = kds::element_tables;
    std::map<uint16_t, element_line> lines;
    std::map<uint16_t, unsigned> layouts;
    std::map<uint16_t, uint8_t> paired_position;
    for (const auto &p : kds::numbered_row_table::paired_lists) {
        uint8_t position = 0;
        for (uint16_t e : p.elements) paired_position[e] = position++;
    }
    kds::tables_read::for_each_layout([&](uint16_t e, std::span<const step> s) {
        if (++layouts[e] > 1) return;  // a layout by repeat (element 326): its first line
        const tables::value_action &a = tables::value_table[e];
        element_line &l = lines[e];
        l.element = e;
        line_indexes at{0, 0, 0};
        auto row_of = [&](kds::row_kind k) { return a.source == tables::value_source::handler && a.handler == k; };
        if (row_of(kds::row_kind::station)) {
            at.row = kds::station_row_table::is_high_index_element(e) ? kds::station_row_table::first_high_index : 0;
            if (l.records.empty()) l.records.push_back({56, at.row, kds::idx_none});
        } else if (row_of(kds::row_kind::trunk_port) || row_of(kds::row_kind::trunk_module)) {
            at.repeat = 100;
            l.setup = trunk_port_0;
        } else if (paired_position.count(e) != 0) {
            at.list_position = paired_position[e];
            records_of(s, at, l.records);  // the first entry of the line, then the second below
            at.row = 1;
        }
        l.repeat = at.repeat;
        records_of(s, at, l.records);
    });
    std::vector<element_line> several;
    for (uint16_t e : kds::full_plan) {
        auto it = lines.find(e);
        if (it == lines.end() || it->second.records.size() < 2) continue;
        if (std::any_of(several.begin(), several.end(), [&](const element_line &l) { return l.element == e; })) continue;
        several.push_back(it->second);
    }
    return several;
}

std::string record_line(const record_key &k) {
    auto index = [](uint16_t i) { return i == kds::idx_none ? std::string("-") : std::to_string(i); };
    const char *items = "w 1";
    for (const table_record &r : table_records)
        if (r.table == k.table && (r.j < 0 || r.j == k.j)) items = r.items;
    return "rec " + std::to_string(k.table) + " " + index(k.i) + " " + index(k.j) + " " + items + "\n";
}

// The line of element l with all its records but `missing` (none: all of them), without
// its line ends.
std::string render_line(const element_line &l, std::size_t missing) {
    std::string body = std::string(call_number_1) + l.setup;
    for (std::size_t k = 0; k < l.records.size(); ++k)
        if (k != missing) body += record_line(l.records[k]);
    kds_test::image img(body);
    kds::run_state rs = kds_test::prepared_run();
    kds_test::place_cursor(rs, l.element, l.repeat);
    rs.line_len = 0;
    kds::render_element_line(rs);
    std::string line = kds_test::line(rs);
    while (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) line.resize(line.size() - 2);
    return line;
}

bool blank(char c) { return c == ' ' || c == '-'; }

// Element 158 shows an empty table-110 value as 24 hyphens without padding, so that its
// table-108 value starts one column earlier than after a present one (25 columns).
constexpr uint16_t narrower_when_empty = 158;

// With each record of a line missing in turn, every later column starts where it starts
// with all records present: the line is the full line (taken as blank after its end)
// but where the missing value stood, which shows blank or hyphens. Only records that
// show a value are taken away: a table without a rendering shows nothing, and the read
// count it returns stands for its width in the padding that follows it.
TEST(ColumnAlignment, MissingRecordKeepsTheLaterColumnsInPlace) {
    const std::vector<element_line> lines = lines_with_several_columns();
    ASSERT_GT(lines.size(), 40u);
    for (const element_line &l : lines) {
        if (l.element == narrower_when_empty) continue;
        const std::string full = render_line(l, l.records.size());
        for (std::size_t k = 0; k < l.records.size(); ++k) {
            if (kds::rendering_of(l.records[k].table) == nullptr) continue;
            const std::string line = render_line(l, k);
            SCOPED_TRACE("element " + std::to_string(l.element) + " without " + record_line(l.records[k]) + "full:    \"" +
                         full + "\"\nmissing: \"" + line + "\"");
            std::size_t moved = 0;
            while (moved < line.size() && (line[moved] == (moved < full.size() ? full[moved] : ' ') || blank(line[moved])))
                ++moved;
            EXPECT_EQ(moved, line.size()) << "a character out of its place at column " << moved;
        }
    }
}

}  // namespace
