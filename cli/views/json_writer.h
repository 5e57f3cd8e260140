// Writing JSON strings and numbers into a json_buffer. The views lay out their objects
// around them.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "json_buffer.h"

namespace kds_cli {

// Most characters of a number that put_json_number writes.
inline constexpr std::size_t json_number_room = 10;

// Put the decimal digits of n where room for json_number_room bytes was made.
inline void put_json_number(json_buffer &out, unsigned n) {
    char *at = out.end();
    out.advance(static_cast<std::size_t>(std::to_chars(at, at + json_number_room, n).ptr - at));
}

inline void append_json_number(json_buffer &out, unsigned n) {
    out.room(json_number_room);
    put_json_number(out, n);
}

// UTF-8 text as a JSON string in quotes: '"' and '\\' escaped, line feed and tab as \n
// and \t, every other control character as \u00XX.
void append_json_string(json_buffer &out, std::string_view utf8);

// Report bytes (no line ends) as the inside of a JSON string: in UTF-8 as the views
// convert them (a control character as U+FFFD), with '"', '\\' and tab escaped.
void append_json_report_chars(json_buffer &out, const uint8_t *p, std::size_t n);

}  // namespace kds_cli
