// One vocabulary for the layout of report lines: captions and value rows are constant
// sequences of small steps (write a text, a padded text, a menu-path reference, spaces,
// column numbers, a table value, pad or fill its column, the entry number of a row),
// interpreted in one place by run_steps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "run/run_state.h"

namespace kds {

enum class step_kind : uint8_t {
    text,         // T n           put_text(a)
    text_padded,  // P n/w         put_text_padded(a, b)
    text_ref,     // TR n          put_text_and_ref(a, b = anchor, 40)
    ref,          // R n           put_ref(a, b = anchor)
    ref_padded,   // RP n/w        put_ref_padded(a, c = anchor, b)
    spaces,       // Sk            put_spaces(a)
    literal,      // "c"           put_char(a)
    line_end,     // EOL           end_line
    digits2,      // D2 a..b +k    put_two_digits(i, 0xFF, 1) and k spaces for i = a..b
    digits2s,     // D2s a..b +k   put_two_digits(i, 0xFF, 0) and k spaces
    digits1,      // D1 a..b +k    units_char(i) and k spaces
    value,        // V t [i, j]    format_table_value(a, index b, index c); n := its result
    pad,          // pad w         put_spaces(w - n)
    hyphens_to,   // hyphens to w  '-' until n reaches w; n counts them
    hyphens_if_empty,  // w hyphens if empty: when n is 0, w hyphens and n := w
    entry2,       // No2           put_two_digits(r + 1, 0xFF, 1)
    entry2s,      // No2s          put_two_digits(r + 1, 0xFF, 0)
    entry1,       // No1           units_char(r + 1)
    entry_left,   // NoL w         decimal digits of r + 1, left-aligned in w
    entry_byte,   // NoB w         put_byte_number(r + 1, w, 1)
    loop,         // for j = a to b: the next c steps
    // Further row steps of the numbered lists:
    pad_if_value,  // pad w if value  put_spaces(w - n) only when n > 0 (element 158)
    entry_right,   // NoR w           decimal digits of r + 1, right-aligned in w (element 336)
};

struct step {
    step_kind kind;
    uint16_t a;
    uint16_t b;
    uint16_t c;
};

using steps = std::initializer_list<step>;

// Index arguments of a value step: a constant, no index, the cursor's repeat index r,
// the loop index j, or the row index that a row handler passes (the station index k
// of a station row, the trunk index t of a trunk row), each also plus 124 (the first
// logical trunk port).
inline constexpr uint16_t idx_none = 0xFFFF;
inline constexpr uint16_t idx_repeat = 0xFFFE;
inline constexpr uint16_t idx_loop = 0xFFFD;
inline constexpr uint16_t idx_row = 0xFFFC;
inline constexpr uint16_t idx_repeat_trunk = 0xFFFB;  // r + 124
inline constexpr uint16_t idx_row_trunk = 0xFFFA;     // row index + 124
inline constexpr uint16_t first_trunk_port = 124;

// Width of the setting field of a TR step.
inline constexpr uint8_t setting_width = 40;

// The step notation used by the layout tables.
namespace notation {
constexpr step T(uint16_t n) { return {step_kind::text, n, 0, 0}; }
constexpr step P(uint16_t n, uint16_t w) { return {step_kind::text_padded, n, w, 0}; }
constexpr step TR(uint16_t n, uint16_t after = idx_none) { return {step_kind::text_ref, n, after, 0}; }
constexpr step R(uint16_t n, uint16_t after = idx_none) { return {step_kind::ref, n, after, 0}; }
constexpr step RP(uint16_t n, uint16_t w, uint16_t after = idx_none) { return {step_kind::ref_padded, n, w, after}; }
constexpr step S(uint16_t k) { return {step_kind::spaces, k, 0, 0}; }
constexpr step CH(char c) { return {step_kind::literal, static_cast<uint8_t>(c), 0, 0}; }
inline constexpr step EOL = {step_kind::line_end, 0, 0, 0};
constexpr step D2(uint16_t first, uint16_t last, uint16_t k) { return {step_kind::digits2, first, last, k}; }
constexpr step D2s(uint16_t first, uint16_t last, uint16_t k) { return {step_kind::digits2s, first, last, k}; }
constexpr step D1(uint16_t first, uint16_t last, uint16_t k) { return {step_kind::digits1, first, last, k}; }
constexpr step V(uint16_t table, uint16_t i = idx_none, uint16_t j = idx_none) { return {step_kind::value, table, i, j}; }
constexpr step pad(uint16_t w) { return {step_kind::pad, w, 0, 0}; }
constexpr step hyphens_to(uint16_t w) { return {step_kind::hyphens_to, w, 0, 0}; }
constexpr step hyphens_if_empty(uint16_t w) { return {step_kind::hyphens_if_empty, w, 0, 0}; }
inline constexpr step No2 = {step_kind::entry2, 0, 0, 0};
inline constexpr step No2s = {step_kind::entry2s, 0, 0, 0};
inline constexpr step No1 = {step_kind::entry1, 0, 0, 0};
constexpr step NoL(uint16_t w) { return {step_kind::entry_left, w, 0, 0}; }
constexpr step NoB(uint16_t w) { return {step_kind::entry_byte, w, 0, 0}; }
constexpr step pad_if_value(uint16_t w) { return {step_kind::pad_if_value, w, 0, 0}; }
constexpr step NoR(uint16_t w) { return {step_kind::entry_right, w, 0, 0}; }
// for j = first to last, the next `count` steps
constexpr step FOR(uint16_t first, uint16_t last, uint16_t count) { return {step_kind::loop, first, last, count}; }
// Index names of value steps: V(t, r), V(t, r, j), V(t, k), V(t, r + 124) ...
inline constexpr uint16_t r = idx_repeat;
inline constexpr uint16_t j = idx_loop;
inline constexpr uint16_t row = idx_row;
inline constexpr uint16_t r_trunk = idx_repeat_trunk;
inline constexpr uint16_t row_trunk = idx_row_trunk;
}  // namespace notation

// ---------------------------------------------------------------------------------------
// Columns kept by the width of their value
// ---------------------------------------------------------------------------------------

// Whether the steps from `from` on write more on the same line: any step but a line end
// is a further cell or fixed text. `followed` says whether something is written after
// the last step.
constexpr bool writes_more(std::span<const step> s, std::size_t from, bool followed) {
    return from < s.size() ? s[from].kind != step_kind::line_end : followed;
}

// True when the value step at `at` keeps its column by the width of its rendering: no
// pad or hyphen step of its own follows it before the next value, and further cells or
// text follow it on the line. When such a value appends nothing, the width of its
// rendering is written as spaces, so that the later columns stay in their places.
constexpr bool keeps_column(std::span<const step> s, std::size_t at, bool followed) {
    for (std::size_t k = at + 1; k < s.size(); ++k) {
        const step_kind kind = s[k].kind;
        if (kind == step_kind::pad || kind == step_kind::pad_if_value || kind == step_kind::hyphens_to ||
            kind == step_kind::hyphens_if_empty)
            return false;
        if (kind == step_kind::value || kind == step_kind::loop || kind == step_kind::line_end) break;
    }
    return writes_more(s, at + 1, followed);
}

// The steps of the body of the loop step at `at`: the next c steps, as many as there are.
constexpr std::span<const step> loop_body(std::span<const step> s, std::size_t at) {
    const std::size_t rest = s.size() - at - 1;
    return s.subspan(at + 1, s[at].c < rest ? s[at].c : rest);
}

// Calls f(value step, keeps) for every value step of a row, those of loop bodies
// included; keeps is keeps_column for the pass that has another pass or further steps
// after it.
template <typename F>
constexpr void for_each_value(std::span<const step> s, F &&f, bool followed = false) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i].kind == step_kind::loop) {
            const std::span<const step> body = loop_body(s, i);
            for_each_value(body, f, s[i].a < s[i].b || writes_more(s, i + 1 + body.size(), followed));
            i += body.size();
        } else if (s[i].kind == step_kind::value) {
            f(s[i], keeps_column(s, i, followed));
        }
    }
}

// Run a sequence of steps on the line; `row_index` is what idx_row stands for. Returns
// the column count n after the last step (the result of the last value step, with the
// hyphens that filled its column), 0 when there is no value step.
uint8_t run_steps(run_state &rs, steps s, uint16_t row_index = 0);

// Write the entry number of an entry-number step (No2, No2s, No1, NoL, NoR, NoB).
void write_entry_number(run_state &rs, const step &st);

// The same for `count` steps held in a table, from `first` on.
uint8_t run_steps(run_state &rs, const step *first, std::size_t count, uint16_t row_index = 0);

}  // namespace kds
