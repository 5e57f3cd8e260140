/*
 * Runs a layout's steps in order, writing each to the line through the caption and formatter
 * primitives. Value steps read a table at indexes in which the repeat name becomes the cursor's
 * repeat index, and the caller gets back the result of the last value step.
 */
#include "elements/layout_steps.h"

#include <span>

#include "captions/captions.h"
#include "formatters/primitives.h"
#include "formatters/table_value.h"
#include "output/line_buffer.h"
#include "texts/texts.h"

namespace kds {

namespace {

// Only idx_repeat is replaced, by the cursor's repeat index; every other index passes on as it
// stands.
uint16_t resolve_index(const run_state &rs, uint16_t idx) {
    return idx == idx_repeat ? rs.cursor.repeat_index : idx;
}

}  // namespace

uint8_t run_steps(run_state &rs, steps s) { return run_steps(rs, s.begin(), s.size()); }

uint8_t run_steps(run_state &rs, const step *first, std::size_t count) {
    // Stays 0 unless a value step runs; a later value step overwrites an earlier one's result.
    uint8_t result = 0;
    for (const step &st : std::span(first, count)) {
        switch (st.kind) {
        case step_kind::text: put_text(rs, st.a); break;
        case step_kind::text_padded: put_text_padded(rs, st.a, static_cast<uint8_t>(st.b)); break;
        case step_kind::text_ref: put_text_and_ref(rs, st.a, st.b, setting_width); break;
        case step_kind::ref: put_ref(rs, st.a, st.b); break;
        case step_kind::ref_padded: put_ref_padded(rs, st.a, st.c, static_cast<uint8_t>(st.b)); break;
        case step_kind::spaces: put_spaces(rs, static_cast<uint8_t>(st.a)); break;
        case step_kind::literal: put_char(rs, static_cast<uint8_t>(st.a)); break;
        case step_kind::line_end: end_line(rs); break;
        case step_kind::digits2:
        case step_kind::digits2s:
        case step_kind::digits1:
            // Both ends are included: with a = 1, b = 3 and c = 2, the numbers 1, 2 and 3 are
            // written, each followed by two spaces.
            for (unsigned i = st.a; i <= st.b; ++i) {
                if (st.kind == step_kind::digits1) put_char(rs, units_char(i));
                else put_two_digits(rs, i, 0xFF, st.kind == step_kind::digits2 ? 1 : 0);
                put_spaces(rs, static_cast<uint8_t>(st.c));
            }
            break;
        case step_kind::value:
            result = format_table_value(rs, st.a, resolve_index(rs, st.b), resolve_index(rs, st.c));
            break;
        }
    }
    return result;
}

}  // namespace kds
