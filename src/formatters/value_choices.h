// Value choices: constant tables that say, for a selector and a range of values, what a
// rendering appends and what it returns. The renderings whose output is a lookup (the
// destination of table 120, the text maps of tables 121, 169, 516 and 660) keep their
// rows in this form and apply them through put_choice.
#pragma once

#include <cstdint>
#include <span>

#include "run/run_state.h"

namespace kds {

// What a row appends after its literal.
enum class choice_form : uint8_t {
    nothing,
    two_digits,   // put_two_digits(value + arg, no separator, a tens '0' blanked)
    units,        // units_char(value + arg)
    call_number,  // put_call_number(value, width, left-aligned)
    text,         // put_text(arg)
    text_padded,  // put_text_padded(arg, width)
    spaces,       // put_spaces(width)
};

struct choice_shown {
    choice_form form;
    int16_t arg;    // offset added to the value, or a text number
    uint8_t width;
};

// What a row returns: a fixed number, the characters appended, or the read count.
enum class choice_result : uint8_t { fixed, printed, read_count };

struct choice_outcome {
    choice_result kind;
    uint8_t value;  // the fixed number
};

// Selector of the rows that serve every selector without rows of its own; outside the
// 16-bit selectors, so that 0xFFFF (no index) can have rows of its own.
inline constexpr int32_t any_selector = -1;
inline constexpr uint16_t max_value = 0xFFFF;

// One row: for `selector` and a value from `low` to `high`, append `literal`, then
// `shown`, and return `outcome`.
struct value_choice {
    int32_t selector;
    uint16_t low;
    uint16_t high;
    const char *literal;
    choice_shown shown;
    choice_outcome outcome;
};

// The notation of the choice tables.
namespace choice_notation {
inline constexpr int32_t any = any_selector;
inline constexpr choice_shown nothing = {choice_form::nothing, 0, 0};
constexpr choice_shown digits2(int16_t offset = 0) { return {choice_form::two_digits, offset, 0}; }
constexpr choice_shown units(int16_t offset) { return {choice_form::units, offset, 0}; }
constexpr choice_shown call(uint8_t width) { return {choice_form::call_number, 0, width}; }
constexpr choice_shown text(int16_t n) { return {choice_form::text, n, 0}; }
constexpr choice_shown text_padded(int16_t n, uint8_t w) { return {choice_form::text_padded, n, w}; }
constexpr choice_shown spaces(uint8_t w) { return {choice_form::spaces, 0, w}; }
constexpr choice_outcome fixed(uint8_t n) { return {choice_result::fixed, n}; }
inline constexpr choice_outcome printed = {choice_result::printed, 0};
inline constexpr choice_outcome count = {choice_result::read_count, 0};
}  // namespace choice_notation

// True when the rows for any_selector include one for every value, so that every
// selector and value finds a row.
constexpr bool every_value_chosen(std::span<const value_choice> rows) {
    for (const value_choice &c : rows)
        if (c.selector == any_selector && c.low == 0 && c.high == max_value) return true;
    return false;
}

// The columns a row appends: its literal and what it shows; -1 for a plain text, whose
// width is that of the text.
constexpr int choice_columns(const value_choice &c) {
    int n = 0;
    for (const char *p = c.literal; *p != '\0'; ++p) ++n;
    switch (c.shown.form) {
    case choice_form::nothing: return n;
    case choice_form::two_digits: return n + 2;
    case choice_form::units: return n + 1;
    case choice_form::text: return -1;
    case choice_form::call_number:
    case choice_form::text_padded:
    case choice_form::spaces: return n + c.shown.width;
    }
    return -1;
}

// The columns the rows for `selector` append whenever they append anything: the rows of
// the selector, and those of any_selector unless the selector has a row for every value.
// 0 when the rows append different widths, or a plain text.
constexpr uint8_t choice_width(std::span<const value_choice> rows, int32_t selector) {
    bool all_values = false;
    for (const value_choice &c : rows)
        all_values = all_values || (c.selector == selector && c.low == 0 && c.high == max_value);
    int width = 0;
    for (const value_choice &c : rows) {
        if (c.selector != selector && (all_values || c.selector != any_selector)) continue;
        const int n = choice_columns(c);
        if (n < 0 || (n != 0 && width != 0 && n != width)) return 0;
        if (n != 0) width = n;
    }
    return static_cast<uint8_t>(width);
}

// Append the first row of `rows` for `selector` and `value` (the rows of the selector
// itself first, then those of any_selector) and return its outcome; `read_count` is
// the read count of the record.
uint8_t put_choice(run_state &rs, std::span<const value_choice> rows, int32_t selector, uint16_t value,
                   uint8_t read_count);

}  // namespace kds
