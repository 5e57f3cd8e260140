// The sections of the report: the full plan cut where a heading line follows a line
// that is not one, numbered from 1 in plan order. Every element of a plan belongs to one
// section; a section's title is the first caption line of its elements that holds text
// besides menu-path references, composed in the report's language.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "output/report_sink.h"
#include "run/print_plans.h"
#include "run/repeat_counts.h"
#include "run/run_state.h"

namespace kds {

// Section number (1 up) of each entry of the full plan.
constexpr std::array<uint16_t, full_plan.size()> make_plan_sections() {
    std::array<uint16_t, full_plan.size()> sections{};
    uint16_t n = 0;
    bool previous_heading = false;
    for (std::size_t i = 0; i < full_plan.size(); ++i) {
        const bool heading = is_context_element(full_plan[i]);
        if (n == 0 || (heading && !previous_heading)) ++n;
        sections[i] = n;
        previous_heading = heading;
    }
    return sections;
}
inline constexpr auto plan_sections = make_plan_sections();
inline constexpr unsigned section_count = plan_sections.back();

// Section number of each element, 0 for an element of no plan.
constexpr std::array<uint16_t, element_limit> make_element_sections() {
    std::array<uint16_t, element_limit> sections{};
    for (std::size_t i = 0; i < full_plan.size(); ++i) sections[full_plan[i]] = plan_sections[i];
    return sections;
}
inline constexpr auto element_sections = make_element_sections();

// An element that the full plan holds twice stands in one section both times, and every
// element of the short plan is in the full plan.
constexpr bool one_section_per_element() {
    for (std::size_t i = 0; i < full_plan.size(); ++i)
        if (element_sections[full_plan[i]] != plan_sections[i]) return false;
    for (uint16_t e : short_plan)
        if (element_sections[e] == 0) return false;
    return true;
}
static_assert(one_section_per_element());

// Section number of element e; 0 for an element of no plan.
constexpr uint16_t section_of(uint16_t e) { return e < element_limit ? element_sections[e] : 0; }

// Longest section title: one report line.
inline constexpr unsigned max_section_title = line_width;

// Compose the title of `section` in the run's language into buf (at least
// max_section_title bytes), runs of spaces as one; returns its length, 0 for a section
// without a caption. The line being composed and its records are left as they were.
unsigned section_title(run_state &rs, unsigned section, uint8_t *buf);

// True when the run's plan prints an element of `section`.
bool plan_has_section(const run_state &rs, unsigned section);

// Give each section that the run's plan prints, with its title, to `each`.
void announce_sections(run_state &rs, void (*each)(void *context, const report_section &section), void *context);

}  // namespace kds
