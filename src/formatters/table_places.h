// The row of each table number among the catalogues of a kind of row (renderings,
// enumerations), made at compile time. A place is two small numbers, not a pointer: the
// index is constant data that the loader never relocates, so a run does not write its
// pages at start (a table of pointers indexed by table number would be mostly null, yet
// every page of it written and write-protected again by the loader at every start).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kds {

// Where a table's row stands: its catalogue counted from 1 (0: the table has no row of
// this kind) and the row's index in that catalogue.
struct table_place {
    uint8_t catalogue = 0;
    uint8_t row = 0;
};

// Whether every row of the catalogues can be named by a place.
template <class Row, std::size_t N>
constexpr bool places_fit(const std::span<const Row> (&catalogues)[N]) {
    if (N >= 256) return false;
    for (std::span<const Row> catalogue : catalogues)
        if (catalogue.size() > 256) return false;
    return true;
}

// The place of every table number below `Slots` that a row of the catalogues lists in
// its `tables`; a table listed twice keeps the last row that lists it.
template <std::size_t Slots, class Row, std::size_t N>
constexpr std::array<table_place, Slots> make_table_places(const std::span<const Row> (&catalogues)[N]) {
    std::array<table_place, Slots> by_table{};
    for (std::size_t c = 0; c < N; ++c)
        for (std::size_t r = 0; r < catalogues[c].size(); ++r)
            for (uint16_t t : catalogues[c][r].tables)
                if (t < Slots) by_table[t] = {static_cast<uint8_t>(c + 1), static_cast<uint8_t>(r)};
    return by_table;
}

// The row at `place`, or null when the place names none.
template <class Row, std::size_t N>
const Row *row_at(const std::span<const Row> (&catalogues)[N], table_place place) {
    return place.catalogue == 0 ? nullptr : &catalogues[place.catalogue - 1][place.row];
}

}  // namespace kds
