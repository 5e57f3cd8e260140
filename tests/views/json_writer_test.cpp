// The JSON writer of the views: strings escaped as JSON demands, report bytes in UTF-8,
// numbers of every length.
#include <gtest/gtest.h>

#include <string>

#include "json_writer.h"

namespace {

// Gives the whole JSON string, quotes included, that append_json_string writes for the UTF-8 text.
std::string string_of(std::string_view utf8) {
    kds_cli::json_buffer out;
    kds_cli::append_json_string(out, utf8);
    return std::string(out.view());
}

// Gives the escaped characters, without quotes, that the report bytes become.
std::string report_chars_of(std::string_view bytes) {
    kds_cli::json_buffer out;
    kds_cli::append_json_report_chars(out, reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    return std::string(out.view());
}

TEST(JsonWriter, StringsEscapeWhatJsonDemands) {
    struct case_ {
        std::string_view text, expected;
    };
    const case_ cases[] = {
        {R"(C:\kds)", R"("C:\\kds")"},
        {R"(\)", R"("\\")"},
        {R"(say "hi")", R"("say \"hi\"")"},
        {"a\nb\tc", R"("a\nb\tc")"},
        {std::string_view("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\x7f\""},
        {"Caf\xc3\xa9", "\"Caf\xc3\xa9\""},
        {"", R"("")"},
    };
    for (const case_ &c : cases) EXPECT_EQ(string_of(c.text), c.expected) << c.text;
}

TEST(JsonWriter, ReportBytesAreUtf8InsideAString) {
    struct case_ {
        std::string_view bytes, expected;
    };
    // Report bytes are read as ISO 8859-1, so 0xE9 becomes C3 A9. A control byte with no short
    // escape becomes U+FFFD, while tab still becomes \t.
    const case_ cases[] = {
        {R"(C:\kds)", R"(C:\\kds)"},
        {R"("x")", R"(\"x\")"},
        {"a\tb", R"(a\tb)"},
        {"Caf\xe9", "Caf\xc3\xa9"},                 // ISO 8859-1
        {"a\x07z", "a\xef\xbf\xbdz"},               // a control character as U+FFFD
    };
    for (const case_ &c : cases) EXPECT_EQ(report_chars_of(c.bytes), c.expected) << c.bytes;
}

TEST(JsonWriter, NumbersOfEveryLength) {
    // Each number sits where the count of digits changes, up to the largest 32-bit unsigned value.
    // Each must read as std::to_string gives it.
    for (unsigned n : {0u, 7u, 10u, 99u, 100u, 999u, 1000u, 65535u, 100000u, 4294967295u}) {
        kds_cli::json_buffer out;
        kds_cli::append_json_number(out, n);
        EXPECT_EQ(out.view(), std::to_string(n));
    }
}

}  // namespace
