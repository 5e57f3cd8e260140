// The character encoding of image files: UTF-8. Reads one character of a text and tells
// whether its bytes are well-formed.
#pragma once

#include <cstdint>
#include <string_view>

namespace kds::accs {

// The byte order mark that some editors put in front of a UTF-8 file.
inline constexpr std::string_view utf8_byte_order_mark = "\xEF\xBB\xBF";

// Well-formed UTF-8 byte sequences, by their first byte: the range of the first byte,
// the range of the second, and the length of the sequence; the bytes after the second
// are all 0x80 to 0xBF. A byte that begins no row, or a second byte outside its row's
// range, is not UTF-8 (this leaves out overlong forms, surrogates and code points
// beyond U+10FFFF).
struct utf8_form {
    uint8_t first_lo, first_hi;
    uint8_t second_lo, second_hi;
    uint8_t length;
};
inline constexpr utf8_form utf8_forms[] = {
    // first byte   second byte   length
    {0x00, 0x7F,    0x00, 0x00,   1},
    {0xC2, 0xDF,    0x80, 0xBF,   2},
    {0xE0, 0xE0,    0xA0, 0xBF,   3},
    {0xE1, 0xEC,    0x80, 0xBF,   3},
    {0xED, 0xED,    0x80, 0x9F,   3},
    {0xEE, 0xEF,    0x80, 0xBF,   3},
    {0xF0, 0xF0,    0x90, 0xBF,   4},
    {0xF1, 0xF3,    0x80, 0xBF,   4},
    {0xF4, 0xF4,    0x80, 0x8F,   4},
};

// One character: its code point and the number of its bytes, 0 when the bytes at the
// start of the text are not a well-formed UTF-8 character.
struct utf8_char {
    uint32_t code;
    uint8_t length;
};

// The character at the start of `s` (which is not empty).
constexpr utf8_char decode_utf8(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(s[i]); };
    for (const utf8_form &f : utf8_forms) {
        if (byte(0) < f.first_lo || byte(0) > f.first_hi) continue;
        if (f.length == 1) return {byte(0), 1};
        if (s.size() < f.length || byte(1) < f.second_lo || byte(1) > f.second_hi) return {0, 0};
        // The first byte keeps 7 - length bits of the code point, every other byte 6.
        uint32_t code = byte(0) & (0x7Fu >> f.length);
        for (std::size_t i = 1; i < f.length; ++i) {
            if ((byte(i) & 0xC0) != 0x80) return {0, 0};
            code = code << 6 | (byte(i) & 0x3Fu);
        }
        return {code, f.length};
    }
    return {0, 0};
}

static_assert(decode_utf8("A").code == 'A' && decode_utf8("\xC3\xBC").code == 0xFC);
static_assert(decode_utf8("\xE2\x82\xAC").code == 0x20AC && decode_utf8("\xF0\x9F\x93\x9E").code == 0x1F4DE);
static_assert(decode_utf8("\xC0\xAF").length == 0 && decode_utf8("\xED\xA0\x80").length == 0);
static_assert(decode_utf8("\xFC").length == 0 && decode_utf8("\xC3").length == 0 && decode_utf8("\xE2\x82").length == 0);

}  // namespace kds::accs
