// Step sequences as a run reads them: the sequences of a layout table copied at compile
// time into one array, each named by its place in it. A place is two numbers, not a
// pointer, so a table of places is constant data that the loader never writes at start,
// where a table of step lists (each a pointer and a length) has every page of it written
// and write-protected again by the loader before a run begins.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "captions/layout_steps.h"

namespace kds {

// A step sequence: its first step in the pool and the number of its steps.
struct step_place {
    uint16_t at = 0;
    uint16_t count = 0;
};

// Steps of `Size` in all, filled by add() at compile time.
template <std::size_t Size>
struct step_pool {
    static_assert(Size < 0x10000);
    std::array<step, Size> steps{};
    std::size_t used = 0;

    constexpr step_place add(std::span<const step> s) {
        const step_place place{static_cast<uint16_t>(used), static_cast<uint16_t>(s.size())};
        for (const step &st : s) steps[used++] = st;
        return place;
    }

    const step *first(step_place place) const { return steps.data() + place.at; }
};

}  // namespace kds
