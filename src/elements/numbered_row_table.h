// Row layouts of the numbered lists: every repeat of such an element prints its entry
// number and that entry's values in fixed columns. The rows never move the cursor; an
// entry without data shows empty cells, or hyphens where the row asks for them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <span>

#include "captions/layout_steps.h"
#include "run/repeat_counts.h"

namespace kds::numbered_row_table {

using namespace notation;

// ---------------------------------------------------------------------------------------
// Single-entry rows
// ---------------------------------------------------------------------------------------

// Element 326: one line per record of table 515, each under its own title, chosen by the
// repeat index (the record with first index 1 comes first).
inline constexpr steps rows_326[] = {
    /* r = 0 */ {P(1423, 20), V(515, 1)},
    /* r = 1 */ {P(1435, 20), V(515, 0)},
    /* r = 2 */ {P(1424, 20), V(515, 2)},
};

// One numbered list: its element, its repeat count, and the cells of every row; or, for
// element 326, one row per repeat index.
struct numbered_row {
    uint16_t element;
    uint16_t repeats;
    steps cells;
    std::span<const steps> by_repeat = {};
};

// Row layouts, in the order of the list of numbered rows. Every value names its indexes:
// V(t, r) is the record of the entry, V(t, r, j) one record per loop pass, V(t) a record
// with no index. Element 158: a present value of table 110 is padded to 25 columns, an
// absent one shows 24 hyphens and no padding (pad_if_value, then hyphens_if_empty).
inline constexpr numbered_row numbered_rows[] = {
    // element (repeats)  cells
    {8,   8,   {No2, S(3), V(72, r)}},
    {11,  8,   {No2, S(3), V(250, r)}},
    {26,  8,   {No2, S(3), V(375, r)}},
    {128, 8,   {No2, S(3), V(169, r, 0), pad(20), V(45, r), V(103, r), hyphens_if_empty(19), pad(20)}},
    {131, 8,   {No2, S(3), V(134, r), V(265, r), V(266, r)}},
    {138, 8,   {No2, S(3), S(7), V(98, r), pad(13)}},
    {166, 8,   {No2, S(3), V(309, r), hyphens_to(7), pad(19), V(310, r), hyphens_to(6), pad(19),
                V(311, r), hyphens_to(6), pad(19)}},
    {168, 8,   {No2, S(3), V(312, r), pad(19)}},
    {190, 8,   {No2, S(3), V(169, r, 1), V(169, r, 2)}},
    {249, 8,   {No2, S(3), FOR(0, 9, 3), V(96, r, j), hyphens_to(5), S(1)}},
    {251, 8,   {No2, S(3), V(129, r)}},
    {103, 70,  {No2, S(8), FOR(0, 3, 3), V(120, r, j), hyphens_if_empty(6), pad(7)}},
    {110, 70,  {No2, S(8), S(8), V(120, r, 4), pad(12), V(120, r, 5), pad(20), V(120, r, 6)}},
    {140, 4,   {No2, S(5), FOR(0, 3, 2), V(19, r, j), pad(7)}},
    {143, 1,   {No1, S(11), V(392, r)}},
    {155, 6,   {No1, S(17), FOR(0, 5, 2), V(454, r, j), pad(9)}},
    {158, 10,  {No2, S(2), V(110, r), pad_if_value(25), hyphens_if_empty(24), V(108, r), hyphens_if_empty(24)}},
    {173, 4,   {No1, S(19), V(395, r)}},
    {176, 16,  {No2, S(18), V(396, r)}},
    {230, 5,   {No1, S(3), V(262, r)}},
    {256, 4,   {No2, S(5), V(30, r), pad(20), V(18, r), pad(20)}},
    {259, 4,   {No2, S(5), V(24, r), pad(20), V(228, r), pad(20)}},
    {270, 4,   {No2, S(2), V(141, r), V(144, r), pad(20), V(143, r), pad(7), V(145, r)}},
    {273, 4,   {No2, S(9), V(494, r), pad(20), V(149, r), pad(24), V(147, r), pad(20)}},
    {276, 4,   {No2, S(9), V(148, r), pad(24), V(152, r), pad(20), V(153, r), pad(20)}},
    {279, 4,   {No2, S(9), V(154, r), pad(20), V(155, r), pad(20), V(167, r), pad(20)}},
    {289, 4,   {No2, S(2), V(212, 2, r), pad(20), V(212, 3, r)}},
    {302, 6,   {No2s, S(2), V(409, r), pad(40), CH('*'), CH('*'), CH('*'), CH('*'), CH('*'), CH('*'), S(2),
                V(536, r)}},
    {326, 3,   {}, rows_326},
    {332, 3,   {P(1437, 13), No2s, S(5), V(512)}},
    {336, 100, {T(1230), S(1), NoR(3), CH(':'), S(1), V(514, r)}},
    {350, 254, {NoL(6), V(349, r), pad(17), V(350, r), pad(41), V(351, r)}},
    {352, 7,   {No2s, S(8), FOR(0, 7, 2), V(352, r, j), pad(6)}},
    {354, 7,   {No2s, S(8), FOR(0, 7, 2), V(353, r, j), pad(6)}},
    {358, 254, {NoB(8), FOR(0, 15, 2), V(344, r, j), pad(4)}},
    {360, 254, {NoB(8), FOR(0, 15, 2), V(345, r, j), pad(4)}},
    {362, 254, {NoB(8), FOR(0, 15, 2), V(346, r, j), pad(4)}},
    {364, 254, {NoB(8), FOR(0, 15, 2), V(347, r, j), pad(4)}},
    {366, 254, {NoB(8), FOR(0, 15, 2), V(348, r, j), pad(4)}},
    {369, 514, {NoL(6), V(355, r), pad(30), V(342, r)}},
    {372, 64,  {No2, S(8), V(539, r), pad(20), V(389, r), pad(20), V(426, r), pad(20)}},
    {373, 1,   {V(442), V(445), V(443), V(444)}},
};

// ---------------------------------------------------------------------------------------
// Paired lists
// ---------------------------------------------------------------------------------------

// Index names of the paired lists: `row` is the entry e of the cell; `list_position` is
// the place of the element in its group (0 to 4), which selects the list of the table.
inline constexpr uint16_t list_position = 0xFFF0;

// Paired lists (elements 54 to 76, even): each line shows the entries e = 2r and 2r + 1
// side by side, each as its number left-aligned in 3, 3 spaces, the value of
// table [i, j] filled with hyphens to 25, and 5 spaces. The line stops at the list's
// entry count.
struct paired_list {
    std::initializer_list<uint16_t> elements;
    uint16_t repeats;
    uint16_t table;
    uint16_t i;
    uint16_t j;
    uint16_t entries;
};

inline constexpr paired_list paired_lists[] = {
    // elements              repeats  table  i              j         entries
    {{54},                   50,      5,     row,           idx_none, 100},
    {{66},                   25,      6,     row,           idx_none, 50},
    {{56, 58, 60, 62, 64},   5,       246,   list_position, row,      10},
    {{68, 70, 72, 74, 76},   5,       247,   list_position, row,      10},
};

// Width of a paired cell: the entry number, the gap after it, the value column and the
// gap after the cell (3 + 3 + 25 + 5).
inline constexpr uint8_t paired_number_width = 3;
inline constexpr uint8_t paired_gap = 3;
inline constexpr uint8_t paired_value_width = 25;
inline constexpr uint8_t paired_trailing = 5;

// The steps of one entry of a paired list after its number: the gap, the value filled
// with hyphens to its column, the gap after the cell. The value's indexes are those the
// list names (`row` the entry, list_position the place of the element in its group).
constexpr std::array<step, 4> paired_entry(const paired_list &p) {
    return {S(paired_gap), V(p.table, p.i, p.j), hyphens_to(paired_value_width), S(paired_trailing)};
}

// ---------------------------------------------------------------------------------------
// Lookup by element number, and checks against the repeat counts
// ---------------------------------------------------------------------------------------

enum class layout_kind : uint8_t { none, row, paired };

// Where the layout of an element is: the index of its row in numbered_rows, or of its
// group in paired_lists and the element's place within the group.
struct layout_entry {
    layout_kind kind = layout_kind::none;
    uint8_t index = 0;
    uint8_t position = 0;
};

constexpr std::array<layout_entry, element_limit> make_layout_lookup() {
    std::array<layout_entry, element_limit> lookup{};
    for (std::size_t k = 0; k < std::size(numbered_rows); ++k)
        lookup[numbered_rows[k].element] = {layout_kind::row, static_cast<uint8_t>(k), 0};
    for (std::size_t k = 0; k < std::size(paired_lists); ++k) {
        uint8_t position = 0;
        for (uint16_t e : paired_lists[k].elements) lookup[e] = {layout_kind::paired, static_cast<uint8_t>(k), position++};
    }
    return lookup;
}
inline constexpr auto layout_lookup = make_layout_lookup();

// Every element has at most one layout, and its repeat count is the element's own. A
// by-repeat layout has a row for every repeat; a paired list shows all its entries and
// needs its last line.
constexpr bool layouts_agree_with_repeats() {
    std::array<unsigned, element_limit> listed{};
    for (const numbered_row &n : numbered_rows) {
        if (n.element >= element_limit || ++listed[n.element] != 1) return false;
        if (repeat_table[n.element].count != n.repeats || repeat_table[n.element].start != 0) return false;
        if (n.by_repeat.empty() ? n.cells.size() == 0 : n.cells.size() != 0 || n.by_repeat.size() != n.repeats)
            return false;
    }
    for (const paired_list &p : paired_lists) {
        for (uint16_t e : p.elements) {
            if (e >= element_limit || ++listed[e] != 1) return false;
            if (repeat_table[e].count != p.repeats || repeat_table[e].start != 0) return false;
        }
        if (2u * p.repeats < p.entries || 2u * (p.repeats - 1u) >= p.entries) return false;
    }
    return true;
}
static_assert(layouts_agree_with_repeats(), "a numbered list is listed twice or its repeat count differs");

}  // namespace kds::numbered_row_table
