// Row layouts of the station rows: every repeat prints the call number of one station
// index and that index's values from several tables.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "captions/layout_steps.h"
#include "run/repeat_counts.h"

namespace kds::station_row_table {

using namespace notation;

// The cells of a station row after its call-number cell, by element; every value is
// read at the row's station index (row), and the padding of a column counts from the
// value only, not from the spaces in front of it.
struct station_layout {
    std::initializer_list<uint16_t> elements;
    std::initializer_list<step> cells;
};

inline constexpr station_layout station_layouts[] = {
    // elements   cells
    {{16},        {V(460, row)}},
    {{30},        {V(171, row), V(55, row), pad(17), V(162, row), pad(20)}},
    {{33},        {V(105, row), pad(20), V(388, row), pad(20), S(4), V(50, row), pad(16)}},
    {{39},        {S(4), V(99, row), pad(16), V(215, row), pad(20)}},
    {{42},        {V(218, row), pad(20), V(279, row), pad(20), V(221, row), pad(20)}},
    {{45},        {V(233, row), pad(20), V(10, row)}},
    {{48},        {V(390, row), pad(20), V(391, row), pad(20), V(91, row)}},
    {{50},        {V(78, row)}},
    {{52},        {V(4, row)}},
    {{83},        {V(1123, row), hyphens_to(12), pad(20)}},
    {{84},        {V(1123, row), hyphens_to(12)}},
    {{94},        {FOR(0, 7, 3), V(121, row, j), hyphens_if_empty(6), S(1)}},
    {{97},        {V(121, row, 8), pad(20), V(55, row), pad(17)}},
    {{106, 107},  {S(9), V(119, row), pad(11), S(9), V(117, row), pad(11), S(9), V(118, row)}},
    {{114, 115},  {V(307, row), pad(19)}},
    {{146},       {V(451, row), pad(20), V(393, row), pad(20), V(450, row)}},
    {{261},       {V(258, row)}},
    {{334},       {V(513, row)}},
    {{356},       {V(418, row)}},
};

// Elements whose rows are those of the station indexes 144 to 163.
inline constexpr uint16_t high_index_elements[] = {84, 94, 97, 107, 115};
inline constexpr uint16_t first_high_index = 144;

// Element whose row starts with a text and a space in front of the call-number cell.
inline constexpr uint16_t prefixed_element = 334;
inline constexpr uint16_t prefix_text = 557;

// Width of the call-number cell, without the space after it.
inline constexpr uint8_t call_number_width = 6;

// The scan of element 19: the positions 0 to scan_limit - 1 of the keyed tables, the name
// of table 238 padded to 17 columns and the dial string of table 83.
inline constexpr uint16_t scan_name_table = 238;
inline constexpr uint16_t scan_digits_table = 83;
inline constexpr uint16_t scan_limit = 300;

// The number list of element 22: the records of table 373 that hold digits.
inline constexpr uint16_t number_list_table = 373;

// The station codes of element 36: element 0 of the table-124 record of a station, shown
// plus 1 after text 700; 0xFFFF is no code.
inline constexpr uint16_t code_table = 124;
inline constexpr uint16_t code_label_text = 700;

// Station layout of each element number: its position in station_layouts plus 1, or 0.
constexpr std::array<uint8_t, element_limit> make_layout_index() {
    std::array<uint8_t, element_limit> index{};
    uint8_t n = 0;
    for (const station_layout &l : station_layouts) {
        ++n;
        for (uint16_t e : l.elements) index[e] = index[e] == 0 ? n : 0xFF;  // 0xFF: listed twice
    }
    return index;
}
inline constexpr auto layout_index = make_layout_index();

// The 21 station row elements each have one layout, none has two.
inline constexpr unsigned station_row_elements = 21;
constexpr bool each_element_once() {
    unsigned listed = 0;
    for (uint8_t i : layout_index) {
        if (i == 0xFF) return false;
        listed += i != 0;
    }
    return listed == station_row_elements;
}
static_assert(each_element_once(), "every station row element has exactly one layout");

constexpr bool is_high_index_element(uint16_t e) {
    for (uint16_t h : high_index_elements)
        if (h == e) return true;
    return false;
}

}  // namespace kds::station_row_table
