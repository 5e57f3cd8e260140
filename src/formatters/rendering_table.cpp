// The rendering of every table number, grouped by catalogue, and its lookup.
#include <array>
#include <span>

#include "formatters/composite_renderings.h"
#include "formatters/enumerated_values.h"
#include "formatters/number_renderings.h"
#include "formatters/renderings.h"
#include "formatters/table_places.h"

namespace kds {

namespace {

// The catalogues, in the order of the index of table numbers.
constexpr std::span<const rendering_group> catalogues[] = {
    enumerated_value_renderings,
    number_renderings,
    composite_renderings,
};

constexpr std::size_t table_slots = last_rendered_table + 1;

// Every table number is listed at most once, and within the range of rendered tables.
constexpr bool tables_listed_once() {
    std::array<bool, table_slots> seen{};
    for (std::span<const rendering_group> catalogue : catalogues)
        for (const rendering_group &g : catalogue)
            for (uint16_t t : g.tables) {
                if (t < first_rendered_table || t > last_rendered_table || seen[t]) return false;
                seen[t] = true;
            }
    return true;
}
static_assert(tables_listed_once());

constexpr std::size_t tables_listed() {
    std::size_t n = 0;
    for (std::span<const rendering_group> catalogue : catalogues)
        for (const rendering_group &g : catalogue) n += g.tables.size();
    return n;
}
// The index of table numbers: flag texts 17 + 12 + 21, single enumerations 49, packed
// digit strings 24, call numbers 21, character strings 13, small numbers 36, composite 21.
static_assert(tables_listed() == 17 + 12 + 21 + 49 + 24 + 21 + 13 + 36 + 21);

// The place of each table number's catalogue row (none for a table without a rendering).
static_assert(places_fit(catalogues));
constexpr auto group_places = make_table_places<table_slots>(catalogues);

const rendering_group *group_of(int table) {
    if (table < static_cast<int>(first_rendered_table) || table > static_cast<int>(last_rendered_table)) return nullptr;
    return row_at(catalogues, group_places[static_cast<unsigned>(table)]);
}

}  // namespace

rendering rendering_of(int table) {
    const rendering_group *g = group_of(table);
    return g != nullptr ? g->render : nullptr;
}

width_rule width_rule_of(int table) {
    const rendering_group *g = group_of(table);
    return g != nullptr ? g->width : nullptr;
}

record_read record_read_of(int table) {
    const rendering_group *g = group_of(table);
    return g != nullptr ? g->read : record_read::by_indexes;
}

}  // namespace kds
