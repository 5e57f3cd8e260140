// Catalogue of numbers, digit strings and character strings: the tables whose value
// is shown as characters.
#pragma once

#include "formatters/renderings.h"

namespace kds {

// Renderings of this catalogue and the tables each serves.
inline constexpr rendering_group number_renderings[] = {
    // render   tables
    // Packed digit strings
    {nullptr, {5, 6, 44, 96, 106, 107, 125, 129, 148, 161, 246, 247, 257, 268, 269, 389, 392, 404, 409, 417, 514,
               556, 557, 1123}},
    // Call numbers
    {nullptr, {18, 19, 30, 31, 32, 115, 116, 143, 147, 262, 398, 399, 426, 453, 460, 488, 659, 661, 665, 666, 667}},
    // Character strings
    {nullptr, {55, 73, 103, 108, 110, 145, 167, 309, 310, 311, 349, 350, 355}},
    // Small numbers
    {nullptr, {72, 94, 117, 118, 119, 144, 152, 153, 154, 155, 229, 230, 231, 232, 244, 250, 305, 306, 342, 344,
               345, 346, 347, 348, 352, 353, 376, 394, 395, 396, 405, 411, 418, 461, 513, 515}},
};

}  // namespace kds
