// Catalogue of enumerated values: the tables whose value is shown as a text of the
// report language.
#pragma once

#include "formatters/renderings.h"

namespace kds {

namespace enumerated {
struct enumeration;
}

// The enumeration row of `table` (enumeration_table.h), or null when the table's value
// is no enumeration. For checks of an image: which values the report has texts for.
const enumerated::enumeration *enumeration_of(unsigned table);

// Table 24: the value that shows table 260 at the same entry instead of a text.
inline constexpr uint16_t value_showing_260 = 1;

// Element 0 of the record as a code: the text of its row in the enumeration tables
// (enumeration_table.h), in the row's form, with the row's result.
uint8_t render_enumeration(run_state &rs, const table_read &read);

// The columns the enumeration of `table` writes whenever it writes anything: the width
// of a padded text; 0 for plain texts.
uint8_t enumeration_width(uint16_t table, uint16_t idx1, uint16_t idx2);

// Table 24: value 1 shows table 260 for (repeat index, no index) and returns that
// result; every other value is an enumeration.
uint8_t render_table_24(run_state &rs, const table_read &read);

// Table 512: the enumeration of element (repeat index low byte) of the record.
uint8_t render_repeat_element(run_state &rs, const table_read &read);

// Renderings of this catalogue and the tables each serves; the width of an enumeration
// comes from its row.
inline constexpr rendering_group enumerated_value_renderings[] = {
    // render   tables
    // Flag texts 617 / 616
    {render_enumeration, {25, 27, 28, 29, 50, 98, 99, 127, 202, 208, 226, 227, 261, 406, 569, 572, 575},
     enumeration_width},
    // Flag texts 660 / 659
    {render_enumeration, {105, 162, 221, 258, 266, 279, 313, 384, 388, 390, 403, 415}, enumeration_width},
    // Flag texts 618 / 619
    {render_enumeration, {92, 101, 175, 176, 177, 198, 199, 200, 215, 218, 233, 264, 270, 308, 383, 391, 400, 454,
                          459, 495, 536}, enumeration_width},
    // Single enumerations, but for 24 and 512
    {render_enumeration, {10, 21, 45, 80, 91, 128, 131, 134, 141, 171, 196, 214, 217, 222, 223, 224, 225, 228, 236,
                          240, 245, 249, 260, 265, 271, 272, 273, 307, 312, 341, 351, 374, 375, 385, 412, 416, 451,
                          452, 458, 476, 477, 494, 548, 662, 663, 664, 668}, enumeration_width},
    // Single enumerations: table 24, which nests table 260
    {render_table_24, {24}},
    // Single enumerations: table 512, which shows the element of the repeat
    {render_repeat_element, {512}},
};

}  // namespace kds
