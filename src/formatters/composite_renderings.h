// Catalogue of composite renderings: amounts, date and time, keyed scan entries,
// destinations, eight-column lists, selector fields and labelled rows.
#pragma once

#include "formatters/renderings.h"

namespace kds {

// Renderings of this catalogue and the tables each serves.
inline constexpr rendering_group composite_renderings[] = {
    // render   tables
    {nullptr, {4, 8, 11, 15, 74, 78, 83, 120, 121, 149, 169, 212, 238, 302, 304, 516, 517, 656, 658, 660, 669}},
};

}  // namespace kds
