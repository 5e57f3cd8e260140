// The rendering of every table number, grouped by catalogue, and its lookup.
#include <array>
#include <initializer_list>

#include "formatters/renderings.h"

namespace kds {

namespace {

// One rendering and the table numbers it serves; null while the catalogue has not
// supplied it, which leaves those tables without a rendering.
struct rendering_group {
    rendering render;
    std::initializer_list<uint16_t> tables;
};

// Renderings by catalogue, in the order of the index of table numbers. A rendering that
// serves several tables tells them apart by read.table.
constexpr rendering_group rendering_groups[] = {
    // render   tables
    // Enumerated values: flag texts 617 / 616
    {nullptr, {25, 27, 28, 29, 50, 98, 99, 127, 202, 208, 226, 227, 261, 406, 569, 572, 575}},
    // Enumerated values: flag texts 660 / 659
    {nullptr, {105, 162, 221, 258, 266, 279, 313, 384, 388, 390, 403, 415}},
    // Enumerated values: flag texts 618 / 619
    {nullptr, {92, 101, 175, 176, 177, 198, 199, 200, 215, 218, 233, 264, 270, 308, 383, 391, 400, 454, 459, 495,
               536}},
    // Enumerated values: single enumerations
    {nullptr, {10, 21, 24, 45, 80, 91, 128, 131, 134, 141, 171, 196, 214, 217, 222, 223, 224, 225, 228, 236, 240,
               245, 249, 260, 265, 271, 272, 273, 307, 312, 341, 351, 374, 375, 385, 412, 416, 451, 452, 458, 476,
               477, 494, 512, 548, 662, 663, 664, 668}},
    // Numbers and strings: packed digit strings
    {nullptr, {5, 6, 44, 96, 106, 107, 125, 129, 148, 161, 246, 247, 257, 268, 269, 389, 392, 404, 409, 417, 514,
               556, 557, 1123}},
    // Numbers and strings: call numbers
    {nullptr, {18, 19, 30, 31, 32, 115, 116, 143, 147, 262, 398, 399, 426, 453, 460, 488, 659, 661, 665, 666, 667}},
    // Numbers and strings: character strings
    {nullptr, {55, 73, 103, 108, 110, 145, 167, 309, 310, 311, 349, 350, 355}},
    // Numbers and strings: small numbers
    {nullptr, {72, 94, 117, 118, 119, 144, 152, 153, 154, 155, 229, 230, 231, 232, 244, 250, 305, 306, 342, 344,
               345, 346, 347, 348, 352, 353, 376, 394, 395, 396, 405, 411, 418, 461, 513, 515}},
    // Composite renderings
    {nullptr, {4, 8, 11, 15, 74, 78, 83, 120, 121, 149, 169, 212, 238, 302, 304, 516, 517, 656, 658, 660, 669}},
};

constexpr std::size_t table_slots = last_rendered_table + 1;

// Every table number is listed at most once, and within the range of rendered tables.
constexpr bool tables_listed_once() {
    std::array<bool, table_slots> seen{};
    for (const rendering_group &g : rendering_groups) {
        for (uint16_t t : g.tables) {
            if (t < first_rendered_table || t > last_rendered_table || seen[t]) return false;
            seen[t] = true;
        }
    }
    return true;
}
static_assert(tables_listed_once());

constexpr std::size_t tables_listed() {
    std::size_t n = 0;
    for (const rendering_group &g : rendering_groups) n += g.tables.size();
    return n;
}
static_assert(tables_listed() == 17 + 12 + 21 + 49 + 24 + 21 + 13 + 36 + 21);

// Rendering by table number.
constexpr std::array<rendering, table_slots> make_rendering_table() {
    std::array<rendering, table_slots> by_table{};
    for (const rendering_group &g : rendering_groups)
        for (uint16_t t : g.tables) by_table[t] = g.render;
    return by_table;
}
constexpr auto rendering_table = make_rendering_table();

}  // namespace

rendering rendering_of(int table) {
    if (table < static_cast<int>(first_rendered_table) || table > static_cast<int>(last_rendered_table)) return nullptr;
    return rendering_table[static_cast<unsigned>(table)];
}

}  // namespace kds
