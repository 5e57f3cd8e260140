// Applying a row of a value choice table to the line.
#include "formatters/value_choices.h"

#include "formatters/primitives.h"
#include "output/line_buffer.h"
#include "texts/texts.h"

namespace kds {

namespace {

constexpr uint8_t no_separator = 0xFF;

// The selector's own rows are searched first, so they win over any_selector rows placed earlier;
// within each pass the first matching row wins. With rows {any, 0..0xFFFF} and {5, 10..20},
// selector 5 and value 12 give the second row, and value 30 gives the first.
const value_choice *find_choice(std::span<const value_choice> rows, int32_t selector, uint16_t value) {
    for (const value_choice &c : rows)
        if (c.selector == selector && c.low <= value && value <= c.high) return &c;
    for (const value_choice &c : rows)
        if (c.selector == any_selector && c.low <= value && value <= c.high) return &c;
    return nullptr;
}

void put_shown(run_state &rs, const choice_shown &s, uint16_t value) {
    // The offset arg is signed: value 3 with arg -1 shows 2.
    const unsigned shifted = static_cast<unsigned>(value + s.arg);
    // For the text forms, the same arg field is read as a text number.
    const auto text_number = static_cast<uint16_t>(s.arg);
    switch (s.form) {
    case choice_form::nothing: break;
    case choice_form::two_digits: put_two_digits(rs, shifted, no_separator, 0); break;
    case choice_form::units: put_char(rs, units_char(shifted)); break;
    // A call number shows the value without the offset.
    case choice_form::call_number: put_call_number(rs, value, s.width, align_left); break;
    case choice_form::text: put_text(rs, text_number); break;
    case choice_form::text_padded: put_text_padded(rs, text_number, s.width); break;
    case choice_form::spaces: put_spaces(rs, s.width); break;
    }
}

}  // namespace

uint8_t put_choice(run_state &rs, std::span<const value_choice> rows, int32_t selector, uint16_t value,
                   uint8_t read_count) {
    const value_choice *c = find_choice(rows, selector, value);
    // No row: nothing is appended and 0 is returned.
    if (c == nullptr) return 0;
    // Measured from here, so a printed outcome counts the literal and the shown part, leaving out
    // characters dropped on a full line.
    const uint16_t start = rs.line_len;
    for (const char *p = c->literal; *p != '\0'; ++p) put_char(rs, static_cast<uint8_t>(*p));
    put_shown(rs, c->shown, value);
    switch (c->outcome.kind) {
    case choice_result::fixed: return c->outcome.value;
    case choice_result::printed: return static_cast<uint8_t>(rs.line_len - start);
    case choice_result::read_count: return read_count;
    }
    return 0;
}

}  // namespace kds
