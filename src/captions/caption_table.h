// The caption of every report element: the setting lines (a text and its menu-path
// reference in a 40-column field), the caption table (a step sequence per element, a
// second one for the later repeats of a two-line heading), and the elements that have
// no caption. A lookup by element number is built from the three at compile time; the
// static_asserts hold that they are disjoint and cover every element of both plans.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "captions/layout_steps.h"
#include "run/print_plans.h"
#include "run/repeat_counts.h"

namespace kds {
namespace caption_table {

using namespace notation;

// ---------------------------------------------------------------------------------
// Setting lines: TR n, the text and its reference in exactly 40 columns
// ---------------------------------------------------------------------------------

struct setting_line {
    uint16_t element;
    uint16_t text;
};

// Setting lines, element: text number, in element order.
inline constexpr setting_line setting_lines[] = {
    {1, 725}, {2, 646}, {3, 560}, {4, 726}, {5, 1057}, {12, 494}, {13, 727}, {23, 1060},
    {27, 1062}, {77, 490}, {78, 849}, {79, 1296}, {85, 450}, {86, 451}, {87, 512}, {88, 452},
    {89, 513}, {90, 518}, {91, 913}, {111, 1650}, {122, 465}, {132, 967}, {133, 969}, {134, 970},
    {135, 971}, {147, 1095}, {151, 1662}, {159, 738}, {160, 766}, {161, 779}, {162, 780}, {163, 504},
    {169, 1508}, {170, 1509}, {183, 1646}, {184, 1647}, {186, 1648}, {200, 506}, {201, 473}, {202, 742},
    {203, 1340}, {205, 1341}, {208, 1665}, {210, 788}, {212, 1664}, {214, 789}, {216, 790}, {217, 853},
    {218, 1663}, {220, 1302}, {222, 854}, {224, 792}, {225, 996}, {226, 794}, {227, 795}, {228, 870},
    {231, 1114}, {232, 1191}, {233, 976}, {234, 1115}, {235, 1116}, {236, 1120}, {237, 1121}, {238, 529},
    {239, 1344}, {240, 1310}, {241, 1517}, {242, 1660}, {243, 474}, {244, 475}, {252, 1123}, {253, 1124},
    {280, 754}, {281, 802}, {297, 922}, {298, 921}, {299, 896}, {303, 1496}, {304, 1497}, {322, 1136},
    {323, 1137}, {324, 1349}, {325, 1422}, {331, 1427}, {333, 1441}, {335, 1425}, {338, 1140}, {339, 1141},
    {340, 977}, {344, 1178}, {345, 1312}, {346, 529}, {347, 850},
};
static_assert(std::size(setting_lines) == 93);

// ---------------------------------------------------------------------------------
// Caption table: every other element with a caption
// ---------------------------------------------------------------------------------

// One row: the elements it covers, the composition of repeat 0 (of every repeat when
// `later` is empty), the composition of repeats 1 and above, and the feature flag that
// must be set for the caption to be written (0: always written).
struct caption_row {
    std::initializer_list<uint16_t> elements;
    steps first;
    steps later = {};
    uint8_t flag = 0;
};

// Caption table, in element order. Rows whose elements differ only in a text number
// are written one row per element, under a comment naming the group.
inline constexpr caption_row caption_rows[] = {
    // elements  first composition (or every repeat)                          later repeats
    {{0},   {T(501), CH('/'), T(500), CH(':')}},
    {{6},   {P(564, 5), P(493, 40)}},
    {{7},   {S(5), R(493)}},
    {{9},   {P(564, 5), P(813, 40)}},
    {{10},  {S(5), R(813)}},
    {{14},  {P(557, 7), P(1300, 40)}},
    {{15},  {S(7), RP(1300, 40)}},
    {{17},  {T(438)},                                                   {P(567, 4), P(809, 17), T(808)}},
    {{18},  {S(4), RP(809, 17), R(808)}},
    {{20},  {P(1059, 21), P(1058, 40)}},
    {{21},  {S(21), R(1059)}},
    {{24},  {P(564, 5), P(1063, 40)}},
    {{25},  {S(5), R(1063)}},
    {{28},  {P(557, 7), P(440, 20), P(441, 17), P(443, 20)}},
    {{29},  {S(7), RP(440, 20), RP(441, 17), RP(443, 20)}},
    {{31},  {P(557, 7), P(648, 20), P(1068, 20), P(446, 20)}},
    {{32},  {S(7), RP(648, 20), RP(1068, 20), RP(446, 20)}},
    {{34},  {P(557, 7), P(448, 21)}},
    {{35},  {S(7), RP(448, 21)}},
    {{37},  {P(557, 7), P(449, 20), T(750)}},
    {{38},  {S(7), RP(449, 20), R(750)}},
    {{40},  {P(557, 7), P(775, 20), P(757, 20), P(778, 20)}},
    {{41},  {S(7), RP(775, 20), RP(757, 20), R(778)}},
    {{43},  {P(557, 7), P(767, 20), P(502, 20)}},
    {{44},  {S(7), RP(767, 20), RP(502, 20)}},
    {{46},  {P(557, 7), P(1070, 20), P(1211, 20), T(510)}},
    {{47},  {S(7), RP(1070, 20), RP(1211, 20), R(510)}},
    // 49, 51: the title on one line, text n and its reference on the next; n = 444, 445
    {{49},  {P(557, 7), T(487), EOL, S(7), P(444, 20), S(1), R(444)},   {S(7), D2s(1, 8, 2)}},
    {{51},  {P(557, 7), T(487), EOL, S(7), P(445, 20), S(1), R(445)},   {S(7), D2s(1, 8, 2)}},
    // 53 to 75, odd: T n, S1, R m
    {{53},  {T(820), S(1), R(814)}},
    {{55},  {T(821), S(1), R(815)}},
    {{57},  {T(822), S(1), R(816)}},
    {{59},  {T(823), S(1), R(817)}},
    {{61},  {T(824), S(1), R(818)}},
    {{63},  {T(825), S(1), R(819)}},
    {{65},  {T(837), S(1), R(831)}},
    {{67},  {T(838), S(1), R(832)}},
    {{69},  {T(839), S(1), R(833)}},
    {{71},  {T(840), S(1), R(834)}},
    {{73},  {T(841), S(1), R(835)}},
    {{75},  {T(842), S(1), R(836)}},
    {{80},  {TR(1649), P(668, 10)}},
    {{81},  {P(557, 7), T(442)}},
    {{82},  {P(568, 7), R(442)}},
    {{92},  {T(456), S(1), R(508)}},
    {{93},  {P(568, 7), D2(1, 8, 5)}},
    {{95},  {P(568, 7), P(507, 20), P(509, 17)}},
    {{96},  {S(7), RP(507, 20), RP(509, 17)}},
    {{98},  {P(1298, 6), P(454, 20), P(455, 20)}},
    {{99},  {S(6), RP(454, 20), RP(455, 20)}},
    {{101}, {P(577, 10), D1(1, 4, 6)}},
    {{102}, {S(10), RP(462, 28)}},
    {{104}, {P(557, 7), P(459, 20), P(460, 20), T(461)}},
    {{105}, {S(7), RP(459, 20), RP(460, 20), R(461)}},
    {{108}, {P(577, 10), P(463, 20), P(453, 20), T(464)}},
    {{109}, {S(10), RP(463, 20), RP(453, 20), R(464)}},
    {{113}, {P(557, 7), P(963, 19), R(963)}},
    {{116}, {P(1298, 6), T(1334)}},
    {{117}, {S(6), R(1334)}},
    {{119}, {P(558, 6), P(458, 20)},                                    {}, 2},
    {{120}, {S(6), R(458, 423)},                                        {}, 2},
    {{123}, {P(1298, 6), T(466)}},
    {{124}, {S(6), R(466)}},
    {{126}, {P(564, 5), P(471, 20), P(467, 20), P(470, 20)}},
    {{127}, {S(5), RP(471, 20), RP(467, 20), R(470)}},
    {{129}, {P(564, 5), P(469, 19), P(915, 19), P(918, 19)}},
    {{130}, {S(5), RP(469, 19), RP(915, 19), RP(918, 19)}},
    {{136}, {P(564, 5), P(468, 20)}},
    {{137}, {S(5), RP(468, 20)}},
    {{139}, {TR(472)},                                                  {P(568, 7), D1(1, 4, 6)}},
    {{141}, {P(1091, 12), T(904)}},
    {{142}, {S(12), R(1092)}},
    {{144}, {P(557, 7), P(1308, 20), P(1309, 20), T(1096)}},
    {{145}, {S(7), RP(1308, 20), RP(1309, 20), R(1151)}},
    {{148}, {P(1298, 6), T(1096)}},
    {{149}, {S(6), R(1173)}},
    {{152}, {P(1659, 40), P(1657, 40), P(1658, 40)}},
    {{154}, {TR(1102)},                                                 {P(568, 9), P(1105, 9), D1(1, 6, 8)}},
    {{156}, {P(567, 4), P(498, 25), T(499)}},
    {{157}, {S(4), RP(498, 25), R(499)}},
    {{164}, {P(564, 5), P(972, 19), P(973, 19), P(974, 19)}},
    {{165}, {S(5), RP(972, 19), RP(973, 19), RP(974, 19)}},
    {{167}, {P(564, 5), TR(975)}},
    {{171}, {P(1213, 20), T(1257)}},
    {{172}, {S(20), R(1213)}},
    {{174}, {P(1214, 20), T(1257)}},
    {{175}, {S(20), R(1214)}},
    {{177}, {TR(505), EOL, P(1257, 6), P(633, 19)}},
    {{179}, {TR(1042), EOL, P(1257, 6), P(633, 19)}},
    {{181}, {TR(1339), EOL, P(1257, 6), P(557, 7)}},
    {{188}, {P(564, 5), P(563, 20), P(511, 20)}},
    {{189}, {S(5), RP(563, 20), RP(511, 20)}},
    {{191}, {P(1298, 6), P(514, 20), T(510)}},
    {{192}, {S(6), RP(514, 20), R(510, 436)}},
    {{194}, {P(558, 6), P(1481, 20)}},
    {{195}, {S(6), R(1481, 436)}},
    {{197}, {P(558, 6), P(1480, 20)},                                   {}, 3},
    {{198}, {S(6), R(1480, 436)},                                       {}, 3},
    {{204, 209, 213, 219}, {P(730, 40)}},
    {{206, 211, 215, 221}, {P(1343, 40)}},
    {{207}, {P(1669, 40)}},
    {{223}, {TR(457, 757)}},
    {{229}, {TR(890)},                                                  {P(567, 4), P(557, 7)}},
    {{245}, {P(1298, 6), P(476, 20)}},
    {{246}, {S(6), RP(476, 20)}},
    {{248}, {P(564, 5), TR(477)}},
    {{250}, {P(564, 5), TR(478)}},
    {{254}, {P(858, 7), P(515, 20), P(516, 20)}},
    {{255}, {S(7), RP(515, 20), RP(516, 20)}},
    {{257}, {P(858, 7), P(517, 20), P(800, 20)}},
    {{258}, {S(7), RP(517, 20), RP(800, 20)}},
    {{260}, {P(557, 7), TR(920)}},
    {{265}, {P(1298, 6), T(1125)}},
    {{266}, {S(6), R(1125)}},
    {{268}, {P(567, 4), P(580, 23), P(519, 20), P(557, 7), T(520)}},
    {{269}, {S(4), RP(580, 23), RP(519, 20), RP(557, 7), R(520)}},
    {{271}, {P(582, 11), P(580, 20), P(522, 24), T(523)}},
    {{272}, {S(11), RP(580, 20, 580), RP(522, 24), R(523)}},
    {{274}, {P(582, 11), P(524, 24), P(525, 20), T(526)}},
    {{275}, {S(11), RP(524, 24), RP(525, 20), R(526)}},
    {{277}, {P(582, 11), P(527, 20), P(647, 20), P(528, 20)}},
    {{278}, {S(11), RP(527, 20), RP(647, 20), RP(528, 20)}},
    {{282}, {TR(1132, 457)}},
    {{283}, {TR(890, 1132)}},
    {{284}, {P(1298, 6), T(1173)}},
    {{285}, {S(6), R(558, 1132)}},
    {{287}, {P(567, 4), P(864, 20), T(802)}},
    {{288}, {S(4), RP(864, 20), R(802, 864)}},
    {{290}, {P(567, 4), T(1251)}},
    {{291}, {S(4), R(1251)}},
    {{300}, {P(567, 4), P(554, 40), P(530, 6), S(2), P(1442, 16)}},
    {{301}, {S(4), RP(554, 40), RP(530, 6), S(2), RP(1442, 16)}},
    {{327}, {T(1231), S(1), T(904)},                                    {P(1062, 18), P(768, 18), P(1426, 18)}},
    {{329}, {T(1231), S(1), T(1436)},                                   {P(1062, 18), P(768, 18), P(1426, 18)}},
    {{337}, {RP(1139, 40, 1138)}},
    {{341}, {P(1298, 6), T(1143)}},
    {{342}, {S(6), R(1143)}},
    {{348}, {P(1228, 6), P(770, 17), P(1226, 41), P(580, 14)}},
    {{349}, {P(1228, 6), RP(770, 17, 1225), RP(1226, 41, 1225), R(580, 1225)}},
    // 351, 353: TR n, then the column numbers 01 to 08; n = 1246, 1247
    {{351}, {TR(1246)},                                                 {P(1244, 10), D2(1, 8, 4)}},
    {{353}, {TR(1247)},                                                 {P(1244, 10), D2(1, 8, 4)}},
    {{355}, {P(557, 7), TR(888)}},
    // 357 to 365, odd: TR n, then the column numbers 01 to 16; n = 565, 1222, 1254, 1223, 1224
    {{357}, {TR(565)},                                                  {P(1235, 10), D2(1, 16, 2)}},
    {{359}, {TR(1222)},                                                 {P(1235, 10), D2(1, 16, 2)}},
    {{361}, {TR(1254)},                                                 {P(1235, 10), D2(1, 16, 2)}},
    {{363}, {TR(1223)},                                                 {P(1235, 10), D2(1, 16, 2)}},
    {{365}, {TR(1224)},                                                 {P(1235, 10), D2(1, 16, 2)}},
    {{367}, {P(1228, 6), P(934, 30), T(1219)}},
    {{368}, {S(6), RP(934, 30), R(1219)}},
    {{370}, {P(1471, 10), P(1469, 20), P(1069, 20), T(1470)}},
    {{371}, {S(10), RP(1469, 20), RP(1069, 20), R(1470)}},
};

// ---------------------------------------------------------------------------------
// Elements without caption: their lines carry values only
// ---------------------------------------------------------------------------------

inline constexpr uint16_t uncaptioned_elements[] = {
    8, 11, 16, 19, 22, 26, 30, 33, 36, 39, 42, 45, 48, 50, 52,
    54, 56, 58, 60, 62, 64, 66, 68, 70, 72, 74, 76,                    // 54 to 76, even
    83, 84, 94, 97, 100, 103, 106, 107, 110, 112, 114, 115, 118, 121, 125, 128, 131, 138, 140,
    143, 146, 150, 153, 155, 158, 166, 168, 173, 176, 178, 180, 182, 185, 187, 190, 193, 196, 199,
    230, 247, 249, 251, 256, 259, 261, 262, 263, 264, 267, 270, 273, 276, 279, 286, 289, 292,
    302, 326, 328, 330, 332, 334, 336, 343, 350, 352,
    354, 356, 358, 360, 362, 364, 366,                                  // 354 to 366, even
    369, 372, 373, 374,
};

// ---------------------------------------------------------------------------------
// Lookup by element number
// ---------------------------------------------------------------------------------

enum class caption_kind : uint8_t { none, setting, row };

// The caption of one element: for a setting line the text number, for a caption row
// the index of its row in caption_rows.
struct caption_entry {
    caption_kind kind = caption_kind::none;
    uint16_t arg = 0;
};

constexpr std::array<caption_entry, element_limit> make_caption_lookup() {
    std::array<caption_entry, element_limit> lookup{};
    for (const setting_line &s : setting_lines) lookup[s.element] = {caption_kind::setting, s.text};
    for (std::size_t i = 0; i < std::size(caption_rows); ++i)
        for (uint16_t e : caption_rows[i].elements) lookup[e] = {caption_kind::row, static_cast<uint16_t>(i)};
    return lookup;
}
inline constexpr auto caption_lookup = make_caption_lookup();

// ---------------------------------------------------------------------------------
// Checks of the three lists against each other, the plans and the repeat counts
// ---------------------------------------------------------------------------------

// How often each element is listed among setting lines, caption rows and elements
// without caption together.
constexpr std::array<uint8_t, element_limit> count_listings() {
    std::array<uint8_t, element_limit> n{};
    for (const setting_line &s : setting_lines) ++n[s.element];
    for (const caption_row &r : caption_rows)
        for (uint16_t e : r.elements) ++n[e];
    for (uint16_t e : uncaptioned_elements) ++n[e];
    return n;
}

// Every element of the full plan is listed exactly once, and no other element is.
constexpr bool lists_cover_full_plan_exactly() {
    std::array<bool, element_limit> in_plan{};
    for (uint16_t e : full_plan) in_plan[e] = true;
    const auto n = count_listings();
    for (std::size_t e = 0; e < element_limit; ++e)
        if (n[e] != (in_plan[e] ? 1 : 0)) return false;
    return true;
}

// Every element of the short plan is listed exactly once.
constexpr bool lists_cover_short_plan() {
    const auto n = count_listings();
    for (uint16_t e : short_plan)
        if (n[e] != 1) return false;
    return true;
}

// The two-line headings: an element of the full plan repeats twice exactly when it has
// a caption row with a later-repeats composition. Every row has a first composition,
// and its feature flag is 0, 2 or 3.
constexpr bool later_compositions_match_repeats() {
    for (const caption_row &r : caption_rows)
        if (r.first.size() == 0 || (r.flag != 0 && r.flag != 2 && r.flag != 3)) return false;
    for (uint16_t e : full_plan) {
        const caption_entry c = caption_lookup[e];
        const bool two_lines = c.kind == caption_kind::row && caption_rows[c.arg].later.size() != 0;
        if (two_lines != (repeat_table[e].count == 2)) return false;
    }
    return true;
}

static_assert(lists_cover_full_plan_exactly(), "setting lines, caption rows and uncaptioned elements overlap or miss a plan element");
static_assert(lists_cover_short_plan());
static_assert(later_compositions_match_repeats());

}  // namespace caption_table
}  // namespace kds
