// The catalogue questions of the check about indexes, stations and ports: the ranges at
// which the report reads a table, the stations whose device it asks, and the ports of a
// slot whose logical or physical port it asks, as the lists and their scans read them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "accs_image.h"
#include "api/catalogue.h"

namespace {

namespace catalogue = kds::catalogue;

using ranges = std::vector<std::pair<unsigned, unsigned>>;

ranges as_pairs(const std::vector<catalogue::index_range> &r) {
    ranges out;
    for (const catalogue::index_range &x : r) out.push_back({x.first, x.last});
    return out;
}

TEST(Catalogue, IndexRangesFollowTheListsThatReadEachTable) {
    const struct {
        unsigned table;
        ranges first;
        ranges second;
    } cases[] = {
        // Station rows of stations 0 to 123 and 144 to 163, the call numbers of the station
        // codes and of the logical ports of slot ports (up to 123).
        {56, {{0, 123}, {144, 163}}, {}},
        // Trunk lines 0 to 19; a table read by the station rows and at the trunk ports.
        {115, {{0, 19}}, {}},
        {450, {{0, 143}}, {}},
        // Slots 1 to 6 and their ports; the language of a station and the report's own.
        {476, {{1, 6}}, {{0, 7}}},
        {10, {{0, 123}}, {}},
        // Numbered lists with fields chosen by the second index, paired lists, loops.
        {169, {{0, 7}}, {{0, 2}}},
        {121, {{144, 163}}, {{0, 8}}},
        {246, {{0, 4}}, {{0, 9}}},
        {5, {{0, 99}}, {}},
        {352, {{0, 6}}, {{0, 7}}},
        {212, {{0, 3}}, {{0, 3}}},
        // The reads by number of the code: the station count, the feature records, table 260
        // at the entries of table 24.
        {156, {{0, 122}}, {{0, 7}}},
        {132, {{0, 3}}, {}},
        {577, {{2, 3}}, {}},
        {260, {{0, 3}}, {}},
        // Indexes taken from a value: the country code's low byte, the slot a port number
        // names; any index where a value names it whole.
        {107, {{0, 255}}, {}},
        {424, {{0, 255}}, {}},
        {57, {}, {{0, 7}}},
        {425, {}, {}},
        // A table read without an index only.
        {11, {}, {}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(as_pairs(catalogue::index_ranges(c.table)), c.first) << c.table;
        EXPECT_EQ(as_pairs(catalogue::second_index_ranges(c.table)), c.second) << c.table;
    }
}

std::vector<std::pair<unsigned, unsigned>> names(uint16_t slot, uint16_t type) {
    std::vector<std::pair<unsigned, unsigned>> out;
    for (const catalogue::port_name &n : catalogue::logical_ports_asked(slot, type)) out.push_back({n.b, n.c});
    return out;
}

TEST(Catalogue, PortsAskedFollowTheModulesAndTheRepeatsOfThePortLists) {
    EXPECT_EQ(catalogue::device_stations().first, 0u);
    EXPECT_EQ(catalogue::device_stations().last, 122u);  // station 123 is never counted
    EXPECT_EQ(catalogue::key_entries().first, 0u);
    EXPECT_EQ(catalogue::key_entries().last, 299u);
    EXPECT_EQ(catalogue::port_slots().first, 0u);
    EXPECT_EQ(catalogue::port_slots().last, 6u);

    // A module of type 1 names its 8 trunk ports in pairs; its 4 station ports (element 182)
    // as B alone, which the pairs hold already.
    EXPECT_EQ(names(1, 1), (std::vector<std::pair<unsigned, unsigned>>{
                               {0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1}}));
    // Type 142: 16 trunk ports in pairs, and 8 station ports, B 0 to 7 with C 0.
    EXPECT_EQ(names(2, 142).size(), 16u);
    // Type 3: C is the port, 30 of them.
    const auto three = names(3, 3);
    ASSERT_EQ(three.size(), 30u);
    EXPECT_EQ(three.front(), (std::pair<unsigned, unsigned>{0, 0}));
    EXPECT_EQ(three.back(), (std::pair<unsigned, unsigned>{0, 29}));
    // Slot 6 is visited at its port 0 alone, the last repeat of the port lists; slot 0 by
    // the trunk lines of its ports 0 to 19, for a module whose ports are examined.
    EXPECT_EQ(names(6, 1), (std::vector<std::pair<unsigned, unsigned>>{{0, 0}}));
    EXPECT_EQ(names(0, 14), (std::vector<std::pair<unsigned, unsigned>>{{0, 0}, {1, 0}}));
    EXPECT_EQ(names(0, 4), (std::vector<std::pair<unsigned, unsigned>>{}));
    EXPECT_EQ(names(1, 99), (std::vector<std::pair<unsigned, unsigned>>{}));

    // Physical ports: the slot port rows, by module type, slots 1 to 6.
    EXPECT_EQ(catalogue::relative_ports_asked(1, 1), (std::vector<uint16_t>{0, 1, 2, 3}));
    EXPECT_EQ(catalogue::relative_ports_asked(1, 146), (std::vector<uint16_t>{0}));
    EXPECT_EQ(catalogue::relative_ports_asked(6, 142), (std::vector<uint16_t>{0}));
    EXPECT_EQ(catalogue::relative_ports_asked(0, 1), (std::vector<uint16_t>{}));
    EXPECT_EQ(catalogue::relative_ports_asked(2, 14), (std::vector<uint16_t>{}));
}

// The renderings that show their value as a number, and what they add to it, found from
// the renderings themselves.
TEST(Catalogue, ShowsNumberKnowsTheNumberRenderings) {
    const struct {
        unsigned table;
        bool number;
        uint16_t plus;
    } cases[] = {
        {229, true, 1},    // a units digit of value + 1
        {94, true, 1},     // two digits of value + 1, a tens zero blanked
        {513, true, 1},    // three digits of value + 1
        {346, true, 0},    // two digits, zero kept
        {395, true, 0},    // two digits of hundreds and two of the rest
        {144, true, 0},    // the low byte in decimal
        {8, false, 0},     // an amount: 32 bits, element 1 its high half
        {352, false, 0},   // two elements, two digits each
        {515, false, 0},   // hexadecimal digits
        {353, false, 0},   // 1 shows a dash
        {30, false, 0},    // a call number
        {11, false, 0},    // a date
        {171, false, 0},   // a text
        {5, false, 0},     // a dial string
        {4242, false, 0},  // no rendering
    };
    for (const auto &c : cases) {
        uint16_t plus = 99;
        EXPECT_EQ(catalogue::shows_number(c.table, plus), c.number) << c.table;
        if (c.number) {
            EXPECT_EQ(plus, c.plus) << c.table;
        }
    }
    catalogue::rendered_value v{};
    uint32_t n = 0;
    for (const auto &[text, number, value] : std::vector<std::tuple<std::string, bool, uint32_t>>{
             {"  5", true, 5}, {"0905", true, 905}, {"12 ", true, 12}, {":0", false, 0}, {"-", false, 0},
             {"", false, 0}, {"1 2", false, 0}, {"    ", false, 0}}) {
        std::memcpy(v.text, text.data(), text.size());
        v.length = static_cast<unsigned>(text.size());
        EXPECT_EQ(catalogue::shown_number(v, n), number) << text;
        if (number) {
            EXPECT_EQ(n, value) << text;
        }
    }
}

TEST(Catalogue, SlotModuleIsReadAsTheReportReadsIt) {
    const std::string text = "kds-image 1\nrec 424 2 - w 14\nrec 424 3 - w 0xFFFF\nrec 424 4 - count 0 w 1\n";
    char err[256];
    accs_image *image = accs_parse_image(text.data(), text.size(), "t.kds", err, sizeof err);
    ASSERT_NE(image, nullptr) << err;
    EXPECT_EQ(catalogue::slot_module(image, 2), 14u);
    EXPECT_EQ(catalogue::slot_module(image, 3), catalogue::no_module);
    EXPECT_EQ(catalogue::slot_module(image, 4), catalogue::no_module);  // read count 0: no record
    EXPECT_EQ(catalogue::slot_module(image, 5), catalogue::no_module);
    accs_free_image(image);
}

}  // namespace
