/*
 * Interprets step sequences on the line of run_state. run_steps makes a step_context (row index
 * given, loop index 0, n 0) and run_one walks the steps in order, appending through the output
 * primitives and noting caption title spans for text and column-number steps. Value steps set n,
 * which later pad and hyphen steps read. Loop steps run their body again for each j, recursively,
 * with the loop index stored in the shared context. run_steps returns the final n.
 */
#include "captions/layout_steps.h"

#include "captions/captions.h"
#include "formatters/primitives.h"
#include "formatters/table_value.h"
#include "output/cell_recorder.h"
#include "output/line_buffer.h"
#include "texts/texts.h"

namespace kds {

namespace {

// What the steps of one row see: the row index, the loop index and the column count n.
struct step_context {
    // What idx_row and idx_row_trunk resolve to; fixed for the whole run.
    uint16_t row_index;
    // Set by each pass of a loop step before its body runs; idx_loop reads it.
    uint16_t loop_index;
    // Set by each value step and raised by hyphen filling; pad steps only read it.
    uint8_t n;
};

// Only the marker values map to cursor or context values; every other index, idx_none included, is
// returned unchanged. Example: idx_row_trunk with row_index 3 gives 127.
uint16_t resolve_index(const run_state &rs, const step_context &ctx, uint16_t idx) {
    switch (idx) {
    case idx_repeat: return rs.cursor.repeat_index;
    case idx_loop: return ctx.loop_index;
    case idx_row: return ctx.row_index;
    case idx_repeat_trunk: return static_cast<uint16_t>(rs.cursor.repeat_index + first_trunk_port);
    case idx_row_trunk: return static_cast<uint16_t>(ctx.row_index + first_trunk_port);
    default: return idx;
    }
}

// Entry number of the row: the repeat index plus 1.
unsigned entry_number(const run_state &rs) { return rs.cursor.repeat_index + 1u; }

// Declared ahead because run_value needs keeps_column with the same `followed` that run_one passes
// down.
void run_one(run_state &rs, step_context &ctx, std::span<const step> s, bool followed);

// Append '-' until the column count reaches w; the hyphens belong to the value's cell.
void fill_hyphens(run_state &rs, step_context &ctx, unsigned w) {
    // Example: n = 3, w = 8 appends 5 hyphens and n becomes 8; when n already reaches w nothing is
    // appended.
    if (ctx.n >= w) return;
    const uint16_t before = rs.line_len;
    put_hyphens(rs, static_cast<uint8_t>(w - ctx.n));
    extend_last_cell(rs, before);
    ctx.n = static_cast<uint8_t>(w);
}

// The value of a value step. A value that appends nothing but keeps its column by the
// width of its rendering writes that width of spaces in its place.
void run_value(run_state &rs, step_context &ctx, std::span<const step> s, std::size_t at, bool followed) {
    const step &st = s[at];
    const uint16_t idx1 = resolve_index(rs, ctx, st.b);
    const uint16_t idx2 = resolve_index(rs, ctx, st.c);
    const uint16_t start = rs.line_len;
    ctx.n = format_table_value(rs, st.a, idx1, idx2);
    // An unchanged line_len means the value appended nothing. The spaces leave n as
    // format_table_value returned it.
    if (rs.line_len == start && keeps_column(s, at, followed)) put_spaces(rs, value_width(st.a, idx1, idx2));
}

// `followed`: whether something is written on the line after the last of the steps.
void run_one(run_state &rs, step_context &ctx, std::span<const step> s, bool followed) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const step &st = s[i];
        const uint16_t before = rs.line_len;
        switch (st.kind) {
        case step_kind::text:
            put_text(rs, st.a);
            note_caption_span(rs, caption_span_kind::title, before);
            break;
        case step_kind::text_padded:
            put_text_padded(rs, st.a, static_cast<uint8_t>(st.b));
            note_caption_span(rs, caption_span_kind::title, before, static_cast<uint8_t>(st.b));
            break;
        // a is the text and b the anchor; the field width is always setting_width.
        case step_kind::text_ref: put_text_and_ref(rs, st.a, st.b, setting_width); break;
        case step_kind::ref: put_ref(rs, st.a, st.b); break;
        // Unlike R, the anchor comes from c because b holds the width.
        case step_kind::ref_padded: put_ref_padded(rs, st.a, st.c, static_cast<uint8_t>(st.b)); break;
        case step_kind::spaces: put_spaces(rs, static_cast<uint8_t>(st.a)); break;
        case step_kind::literal: put_char(rs, static_cast<uint8_t>(st.a)); break;
        case step_kind::line_end: end_line(rs); break;
        case step_kind::digits2:
        case step_kind::digits2s:
        case step_kind::digits1:
            // Each number is the title of a column of the grid below it.
            for (unsigned i = st.a; i <= st.b; ++i) {
                // Captured per number, so each column number gets its own title span.
                const uint16_t at = rs.line_len;
                if (st.kind == step_kind::digits1) put_char(rs, units_char(i));
                else put_two_digits(rs, i, 0xFF, st.kind == step_kind::digits2 ? 1 : 0);
                // The span covers the number plus its st.c trailing spaces. Example: D2(1, 3, 2)
                // writes "01", "02", "03", each followed by 2 spaces, giving spans of width 4.
                note_caption_span(rs, caption_span_kind::title, at, static_cast<uint8_t>(rs.line_len - at + st.c));
                put_spaces(rs, static_cast<uint8_t>(st.c));
            }
            break;
        case step_kind::value: run_value(rs, ctx, s, i, followed); break;
        // pad appends spaces only; n stays as the value left it.
        case step_kind::pad: put_spaces(rs, pad_count(st.a, ctx.n)); break;
        case step_kind::pad_if_value:
            if (ctx.n != 0) put_spaces(rs, pad_count(st.a, ctx.n));
            break;
        case step_kind::hyphens_to: fill_hyphens(rs, ctx, st.a); break;
        case step_kind::hyphens_if_empty:
            if (ctx.n == 0) fill_hyphens(rs, ctx, st.a);
            break;
        case step_kind::entry2:
        case step_kind::entry2s:
        case step_kind::entry1:
        case step_kind::entry_left:
        case step_kind::entry_right:
        case step_kind::entry_byte: write_entry_number(rs, st); break;
        case step_kind::loop: {
            // The body is the next c steps, fewer if the sequence ends first.
            const std::span<const step> body = loop_body(s, i);
            // Only the last pass asks whether anything follows the loop; each earlier pass is
            // followed by another pass.
            const bool after = writes_more(s, i + 1 + body.size(), followed);
            for (unsigned j = st.a; j <= st.b; ++j) {
                ctx.loop_index = static_cast<uint16_t>(j);
                run_one(rs, ctx, body, j < st.b || after);
            }
            // Skips the body so the outer walk does not run it once more.
            i += body.size();
            break;
        }
        }
    }
}

}  // namespace

// The number is the cursor's repeat index plus 1; repeat 4 writes 5. Other step kinds write
// nothing.
void write_entry_number(run_state &rs, const step &st) {
    switch (st.kind) {
    case step_kind::entry2: put_two_digits(rs, entry_number(rs), 0xFF, 1); break;
    case step_kind::entry2s: put_two_digits(rs, entry_number(rs), 0xFF, 0); break;
    case step_kind::entry1: put_char(rs, units_char(entry_number(rs))); break;
    case step_kind::entry_left:
    case step_kind::entry_right:
        put_word_number(rs, entry_number(rs), static_cast<uint8_t>(st.a),
                        st.kind == step_kind::entry_right ? align_right : align_left, max_word_digits);
        break;
    case step_kind::entry_byte: put_byte_number(rs, entry_number(rs), static_cast<uint8_t>(st.a), align_left); break;
    default: break;
    }
}

uint8_t run_steps(run_state &rs, steps s, uint16_t row_index) {
    return run_steps(rs, s.begin(), s.size(), row_index);
}

uint8_t run_steps(run_state &rs, const step *first, std::size_t count, uint16_t row_index) {
    // n starts at 0, so a sequence without a value step returns 0; false because nothing follows
    // the last step.
    step_context ctx{row_index, 0, 0};
    run_one(rs, ctx, std::span<const step>(first, count), false);
    return ctx.n;
}

}  // namespace kds
