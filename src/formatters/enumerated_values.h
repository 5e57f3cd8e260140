// Catalogue of enumerated values: the tables whose value is shown as a text of the
// report language.
#pragma once

#include "formatters/renderings.h"

namespace kds {

// Renderings of this catalogue and the tables each serves.
inline constexpr rendering_group enumerated_value_renderings[] = {
    // render   tables
    // Flag texts 617 / 616
    {nullptr, {25, 27, 28, 29, 50, 98, 99, 127, 202, 208, 226, 227, 261, 406, 569, 572, 575}},
    // Flag texts 660 / 659
    {nullptr, {105, 162, 221, 258, 266, 279, 313, 384, 388, 390, 403, 415}},
    // Flag texts 618 / 619
    {nullptr, {92, 101, 175, 176, 177, 198, 199, 200, 215, 218, 233, 264, 270, 308, 383, 391, 400, 454, 459, 495,
               536}},
    // Single enumerations
    {nullptr, {10, 21, 24, 45, 80, 91, 128, 131, 134, 141, 171, 196, 214, 217, 222, 223, 224, 225, 228, 236, 240,
               245, 249, 260, 265, 271, 272, 273, 307, 312, 341, 351, 374, 375, 385, 412, 416, 451, 452, 458, 476,
               477, 494, 512, 548, 662, 663, 664, 668}},
};

}  // namespace kds
