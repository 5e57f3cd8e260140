// Text of the delta views: conversion of the report's bytes, harmless control bytes,
// HTML escaping, the differing stretches of a changed line and lines with marks.
#include <gtest/gtest.h>

#include "view_events.h"
#include "view_text.h"

namespace {

using kds_cli::charset;
using kds_cli::span;
using kds_cli::text_source;
using kds_test::change_of;

// Appends to an empty string, so the result is exactly what `append_text` writes. `source` tells
// report bytes from file names, `cs` is the terminal's charset and `html` turns on escaping.
std::string text(const std::string &in, text_source source, charset cs, bool html) {
    std::string out;
    kds_cli::append_text(out, reinterpret_cast<const uint8_t *>(in.data()), in.size(), source, cs, html);
    return out;
}

TEST(ViewText, ConvertsEscapesAndDefusesControlBytes) {
    struct text_case {
        const char *what;
        std::string in;
        text_source source;
        charset cs;
        bool html;
        std::string expected;
    };
    const text_source report = text_source::report, name = text_source::name;
    const charset latin1 = charset::latin1, utf8 = charset::utf8;
    // Report bytes are always read as ISO 8859-1, even when they look like UTF-8. Names are taken
    // as UTF-8 where the sequence is valid and byte by byte otherwise. All C0 bytes except tab,
    // and DEL and C1, become U+FFFD in UTF-8 and '?' in ISO 8859-1. For the cut sequence, 0x82 is
    // a C1 byte and so is replaced. Literals are split after `\x9b` so the hex escape does not
    // take in the following "1". Cases with a NUL give their length explicitly.
    const text_case cases[] = {
        {"ISO 8859-1 to UTF-8", "Caf\xE9 \xFC\xDF", report, utf8, false, "Caf\xC3\xA9 \xC3\xBC\xC3\x9F"},
        {"report bytes kept for ISO 8859-1", "Caf\xE9", report, latin1, false, "Caf\xE9"},
        {"tab kept", "a\tb", report, utf8, false, "a\tb"},
        {"escape and C1 bytes replaced in UTF-8", "\x1b[2J\x9b" "1m\x7f", report, utf8, false,
         "\xEF\xBF\xBD[2J\xEF\xBF\xBD" "1m\xEF\xBF\xBD"},
        {"escape and C1 bytes replaced in ISO 8859-1", "\x1b[2J\x9b\r", report, latin1, false, "?[2J??"},
        {"markup escaped", "<script>alert('x') & \"y\"</script>", report, utf8, true,
         "&lt;script&gt;alert(&#39;x&#39;) &amp; &quot;y&quot;&lt;/script&gt;"},
        {"markup left alone outside HTML", "<b>", report, utf8, false, "<b>"},
        {"a name's UTF-8 kept", "B\xC3\xBCro.kds", name, utf8, false, "B\xC3\xBCro.kds"},
        {"a name's other bytes read as ISO 8859-1", "B\xFCro.kds", name, utf8, false, "B\xC3\xBCro.kds"},
        {"a report's UTF-8 lookalike is ISO 8859-1", "\xC3\xBC", report, utf8, false, "\xC3\x83\xC2\xBC"},
        {"overlong and cut sequences are single bytes", "\xC0\xAF\xE2\x82", name, utf8, false,
         "\xC3\x80\xC2\xAF\xC3\xA2\xEF\xBF\xBD"},
        {"a UTF-8 name on an ISO 8859-1 terminal", "B\xC3\xBCro \xE2\x82\xAC", name, latin1, false, "B\xFCro ?"},
        // The edges of the C0 and C1 ranges and DEL, in every form that replaces them.
        {"edges in UTF-8", std::string("\x00\x1F\x7F\x80\x9F", 5), report, utf8, false,
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"edges in ISO 8859-1", std::string("\x00\x1F\x7F\x80\x9F", 5), report, latin1, false, "?????"},
        {"edges in a page", std::string("\x00\x1F\x7F\x80\x9F", 5), report, utf8, true,
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"edges of a name in UTF-8", std::string("\x00\x1F\x7F\xC2\x80\xC2\x9F", 7), name, utf8, false,
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"edges of a name in ISO 8859-1", std::string("\x00\x1F\x7F\xC2\x80\xC2\x9F", 7), name, latin1, false,
         "?????"},
        {"the byte past each edge stays", "\x20\x7E\xA0", report, latin1, false, "\x20\x7E\xA0"},
    };
    for (const text_case &c : cases)
        EXPECT_EQ(text(c.in, c.source, c.cs, c.html), c.expected) << c.what;
}

// Renders the spans as half-open `[start,end)` byte ranges, so each case compares one string.
std::string spans_text(const std::vector<span> &spans) {
    std::string s;
    for (const span &p : spans) s += "[" + std::to_string(p.start) + "," + std::to_string(p.end) + ")";
    return s;
}

TEST(ViewText, ChangedSpansAreTheDifferingWordsOfEachSide) {
    struct spans_case {
        const char *what;
        std::string old_line, new_line;
        std::string old_spans, new_spans;
    };
    // Offsets are byte positions in each line, and an empty string means no span on that side. For
    // example, in "24  Meeting room" against "24  Board room" both words of the column differ, so
    // they join: old [4,16), new [4,14). Where one side is shorter, the other side's extra words
    // are its spans.
    const spans_case cases[] = {
        {"one column", "Caption  a  b  c  \r\n", "Caption  a  X  c  \r\n", "[12,13)", "[12,13)"},
        {"the caption column", "Cap  1\r\n", "Cop  1\r\n", "[0,3)", "[0,3)"},
        {"words of one column joined", "24  Meeting room\r\n", "24  Board room\r\n", "[4,16)", "[4,14)"},
        {"only the word that differs in a column", "001 Cafe  0711\r\n", "001 Bar   0711\r\n", "[4,8)", "[4,7)"},
        {"longer new line: its rest", "Caption  1\r\n", "Caption  1  extra\r\n", "", "[12,17)"},
        {"longer old line: its rest", "Caption  1  extra\r\n", "Caption  1\r\n", "[12,17)", ""},
        {"a value that went blank", "Caption  a  b  c\r\n", "Caption  a     c\r\n", "[12,13)", ""},
        {"old text past the new line's end", "Caption  Card 4T\r\n", "Caption  Card 4\r\n", "[14,16)", ""},
        {"a name cleared before the next value", "24  ABCDEFGHIJKLMNOPQ active\r\n",
         "24                    active\r\n", "[4,21)", ""},
        {"new line blank: every word of the old", "  Caption  5  \r\n", "   \r\n", "[2,9)[11,12)", ""},
        {"a column after a line end", "Head\r\n  a  b\r\n", "Head\r\n  a  c\r\n", "[11,12)", "[11,12)"},
    };
    for (const spans_case &c : cases) {
        change_of ch(c.old_line, c.new_line);
        // `true` asks for the old line's spans, `false` for the new line's.
        EXPECT_EQ(spans_text(kds_cli::changed_spans(ch.change, true)), c.old_spans) << c.what;
        EXPECT_EQ(spans_text(kds_cli::changed_spans(ch.change, false)), c.new_spans) << c.what;
    }
}

TEST(ViewText, LineIsWrittenPieceByPieceWithMarksReopenedAcrossLineEnds) {
    // The expectations show the roles: "{" and "}" enclose a piece of text, "<" and ">" a mark,
    // "|" stands at each line end and "$" at the end of the line.
    const kds_cli::line_markup m = {"{", "}", "<", ">", "|", "$"};
    auto line = [&](const std::string &s, std::vector<span> marks, const char *prefix = "") {
        std::string out;
        kds_cli::append_line(out, kds_test::line_of(s), marks, m, prefix, charset::utf8, false);
        return out;
    };
    EXPECT_EQ(line("ab cd\r\n", {{3, 5}}), "{ab <cd>}$");
    // The mark from 1 to 5 spans "b", CR LF and "c". It is closed before the line end and reopened
    // in the next piece, and the CR is not written as text.
    EXPECT_EQ(line("ab\r\ncd\r\n", {{1, 5}}), "{a<b>}|{<c>d}$");      // the CR is no text
    EXPECT_EQ(line("\r\nab\r\n\r\n", {}), "|{ab}|$");                  // empty pieces bare
    // The prefix is written inside the first piece. The end marker follows even without a final
    // line end.
    EXPECT_EQ(line("\r\nab", {}, "-- "), "{-- }|{ab}$");               // no final line end
    // A bare LF ends a piece as CR LF does, and each mark stays in its own piece.
    EXPECT_EQ(line("a\nb\r\n", {{0, 1}, {2, 3}}, "-- "), "{-- <a>}|{<b>}$");
    // An empty line writes nothing, not even the end marker.
    EXPECT_EQ(line("", {}), "");
}

}  // namespace
