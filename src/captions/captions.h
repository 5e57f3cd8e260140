// Element captions and menu-path references.
#pragma once

#include <cstdint>

#include "run/run_state.h"

namespace kds {

// Write the menu-path reference of text number `text` (searched after the first entry
// of `anchor`, or from the start when anchor is 0xFFFF) into buf: affix 1351, the labels
// of the path, affix 1352, at most limit + 1 characters. Returns the characters written.
uint8_t build_menu_ref(const run_state &rs, uint16_t text, uint16_t anchor, uint8_t *buf, uint8_t limit);

// Append the reference, unpadded.
void put_ref(run_state &rs, uint16_t text, uint16_t anchor);
// Append the reference cut or padded to exactly width columns.
void put_ref_padded(run_state &rs, uint16_t text, uint16_t anchor, uint8_t width);
// Append the text (at most 20 characters, cut to width), a space and the padded
// reference: exactly width columns.
void put_text_and_ref(run_state &rs, uint16_t text, uint16_t anchor, uint8_t width);

// Append the caption of the element and repeat under the cursor.
void compose_caption(run_state &rs);

// Append the caption of `element` on `repeat`, whatever the feature flags say.
void compose_caption_of(run_state &rs, uint16_t element, uint16_t repeat);

}  // namespace kds
