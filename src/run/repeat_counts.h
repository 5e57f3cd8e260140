// Repeat count and first repeat index of every element, and the context flags that
// mark the heading lines the delta report shows in front of a difference.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

namespace kds {

inline constexpr unsigned element_limit = 381;   // element numbers 0 to 380

// How an element's repeat count is found.
enum class repeat_rule : uint8_t {
    fixed,          // count and start from the table
    scan,           // element 19: fixed, and the station scan restarts at record 0
    feature_ports,  // 20 when feature record 3 of table 577 is set, else 1
    country,        // one repeat, whose index is the country code
    unchanged,      // the count the element before set stays
};

struct repeat_group {
    uint16_t count;
    uint16_t start;
    repeat_rule rule;
    std::initializer_list<uint16_t> elements;
};

// Repeat count and first repeat index, by element; every element not listed repeats
// once from 0.
inline constexpr repeat_group repeat_groups[] = {
    // count start  rule                         elements
    {2,     0,     repeat_rule::fixed,          {17, 49, 51, 139, 154, 229, 327, 329, 351, 353, 357, 359, 361, 363, 365}},
    {3,     0,     repeat_rule::fixed,          {326, 332}},
    {4,     0,     repeat_rule::fixed,          {140, 173, 256, 259, 270, 273, 276, 279, 289}},
    {5,     0,     repeat_rule::fixed,          {56, 58, 60, 62, 64, 68, 70, 72, 74, 76, 230}},
    {6,     0,     repeat_rule::fixed,          {153, 155, 302}},
    {6,     2,     repeat_rule::fixed,          {292}},
    {7,     0,     repeat_rule::fixed,          {352, 354}},
    {8,     0,     repeat_rule::fixed,          {8, 11, 26, 128, 131, 138, 166, 168, 190, 249, 251}},
    {10,    0,     repeat_rule::fixed,          {158, 185, 187}},
    {16,    0,     repeat_rule::fixed,          {176}},
    {20,    0,     repeat_rule::fixed,          {84, 94, 97, 107, 115}},
    {25,    0,     repeat_rule::fixed,          {66}},
    {50,    0,     repeat_rule::fixed,          {54}},
    {64,    0,     repeat_rule::fixed,          {372}},
    {70,    0,     repeat_rule::fixed,          {103, 110, 112}},
    {100,   0,     repeat_rule::fixed,          {336}},
    {124,   0,     repeat_rule::fixed,          {16, 30, 33, 36, 39, 42, 45, 48, 50, 52, 83, 106, 114, 146, 261, 334, 356}},
    {254,   0,     repeat_rule::fixed,          {350, 358, 360, 362, 364, 366}},
    {300,   0,     repeat_rule::scan,           {19}},
    {514,   0,     repeat_rule::fixed,          {369}},
    {601,   100,   repeat_rule::fixed,          {100, 118, 125, 150, 178, 180, 182, 193, 247, 267, 286, 343}},
    {1000,  0,     repeat_rule::fixed,          {22}},
    {1,     0,     repeat_rule::feature_ports,  {121, 196, 199}},
    {1,     0,     repeat_rule::country,        {169, 170}},
    {0,     0,     repeat_rule::unchanged,      {262, 263, 264}},
};

// The repeat entry of one element.
struct repeat_entry {
    uint16_t count;
    uint16_t start;
    repeat_rule rule;
};

constexpr std::array<repeat_entry, element_limit> make_repeat_table() {
    std::array<repeat_entry, element_limit> table{};
    for (repeat_entry &e : table) e = {1, 0, repeat_rule::fixed};
    for (const repeat_group &g : repeat_groups)
        for (uint16_t e : g.elements) table[e] = {g.count, g.start, g.rule};
    return table;
}
inline constexpr auto repeat_table = make_repeat_table();

static_assert(repeat_table[292].count == 6 && repeat_table[292].start == 2);
static_assert(repeat_table[100].count == 601 && repeat_table[100].start == 100);

// Elements whose line is a heading of the group of lines after it (context flag 1).
inline constexpr uint16_t context_elements[] = {
    6, 7, 9, 10, 14, 15, 17, 18, 20, 21, 24, 25, 28, 29, 31, 32, 34, 35, 37, 38, 40, 41, 43, 44,
    46, 47, 49, 51, 53, 55, 57, 59, 61, 63, 65, 67, 69, 71, 73, 75, 81, 82, 92, 93, 95, 96, 98,
    99, 101, 102, 104, 105, 108, 109, 111, 113, 116, 117, 119, 120, 123, 124, 126, 127, 129, 130,
    136, 137, 139, 141, 142, 144, 145, 148, 149, 151, 152, 154, 156, 157, 164, 165, 167, 171, 172,
    174, 175, 177, 179, 181, 183, 184, 186, 188, 189, 191, 192, 194, 195, 197, 198, 203, 208, 212,
    218, 229, 245, 246, 248, 250, 254, 255, 257, 258, 260, 262, 263, 265, 266, 268, 269, 271, 272,
    274, 275, 277, 278, 284, 285, 287, 288, 290, 291, 299, 300, 305, 307, 309, 311, 312, 314, 315,
    318, 319, 325, 327, 329, 331, 333, 335, 341, 342, 348, 349, 351, 353, 355, 357, 359, 361, 363,
    365, 367, 368, 370, 371,
};

inline constexpr unsigned context_flag_limit = 375;   // flags exist for elements 0 to 374

constexpr std::array<bool, context_flag_limit> make_context_flags() {
    std::array<bool, context_flag_limit> flags{};
    for (uint16_t e : context_elements) flags[e] = true;
    return flags;
}
inline constexpr auto context_flags = make_context_flags();

// Context flag of an element number; numbers beyond the table have none.
constexpr bool is_context_element(uint16_t e) { return e < context_flag_limit && context_flags[e]; }

// True when the line of element e, repeat r, begins a new group of heading lines: the
// first repeat of a heading whose element number is one above a line that is no
// heading (the number below, whatever entry precedes it in the plan).
constexpr bool starts_heading_group(uint16_t e, uint16_t r) {
    return is_context_element(e) && r == 0 && e > 0 && !is_context_element(static_cast<uint16_t>(e - 1));
}

}  // namespace kds
