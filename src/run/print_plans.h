// The two print plans: the order in which a report prints its elements.
#pragma once

#include <array>
#include <cstdint>

namespace kds {

// A run of consecutive element numbers, first to last.
struct element_run {
    uint16_t first;
    uint16_t last;
};

template <std::size_t N, std::size_t R>
constexpr std::array<uint16_t, N> expand_runs(const element_run (&runs)[R]) {
    std::array<uint16_t, N> plan{};
    std::size_t k = 0;
    for (const element_run &r : runs)
        for (unsigned e = r.first; e <= r.last; ++e) plan[k++] = static_cast<uint16_t>(e);
    return plan;
}

template <std::size_t R>
constexpr std::size_t runs_length(const element_run (&runs)[R]) {
    std::size_t n = 0;
    for (const element_run &r : runs) n += r.last - r.first + 1u;
    return n;
}

// Full plan: 0 to 232, 234, 233 to 292, 297, 298, 300, 301, 302, 299, 303, 304, 322 to 374.
// Element 234 stands twice, 299 after 302; 293 to 296 and 305 to 321 are not printed.
inline constexpr element_run full_plan_runs[] = {
    {0, 232}, {234, 234}, {233, 292},
    {297, 297}, {298, 298}, {300, 300}, {301, 301}, {302, 302}, {299, 299}, {303, 303}, {304, 304},
    {322, 374},
};
inline constexpr auto full_plan = expand_runs<runs_length(full_plan_runs)>(full_plan_runs);
static_assert(full_plan.size() == 355);

// Short plan, printed for mode 1.
inline constexpr std::array<uint16_t, 37> short_plan = {
    0, 6, 7, 8, 9, 10, 11, 12, 17, 18, 19, 20, 21, 22, 23, 27, 28, 29, 30, 34, 35,
    36, 43, 44, 45, 141, 142, 147, 156, 157, 158, 234, 337, 370, 371, 372, 374,
};

}  // namespace kds
