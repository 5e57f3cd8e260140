// The terminal view of the delta: the bytes of each event in colour, when colour is
// wanted, and writing to a file.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "delta_views.h"
#include "file_text.h"
#include "view_events.h"

namespace {

using kds_cli::charset;
using kds_test::change_of;
using kds_test::line_of;
using kds_test::title_of;

// ANSI graphic-rendition sequences for bold, red, green, reverse video on and off, and reset. Each
// expected string is built from these around the line's own bytes, so every case shows where a
// colour opens and closes.
const std::string bold = "\x1b[1m", red = "\x1b[31m", green = "\x1b[32m", reverse = "\x1b[7m",
                  unreverse = "\x1b[27m", reset = "\x1b[0m";

// What the colour view writes for the events that `feed` sends to its sink.
std::string shown(const std::function<void(const kds::delta_sink &)> &feed, charset cs = charset::utf8) {
    // With no file, the view keeps all it writes in its text member, which is what this helper
    // returns. The default utf8 charset makes the view convert report bytes, as the ISO 8859-1
    // case below shows.
    kds_cli::colour_view v{nullptr, cs, {}, false};
    // colour_sink wraps the view in a delta_sink. The feed calls the sink's entries with
    // s.context, the same way the delta code would.
    feed(kds_cli::colour_sink(v));
    return v.text;
}

TEST(ColourView, EachEventInItsColours) {
    struct event_case {
        const char *what;
        std::function<void(const kds::delta_sink &)> feed;
        std::string expected;
    };
    const event_case cases[] = {
        {"title block",
         [](const kds::delta_sink &s) {
             // With no first lines given, the title block is the bold title between line ends.
             title_of t("Delta old.kds / new.kds", "old.kds", "new.kds");
             s.title(s.context, t.title);
         },
         "\r\n" + bold + "Delta old.kds / new.kds" + reset + "\r\n\r\n"},
        {"differing first lines shown as a change",
         [](const kds::delta_sink &s) {
             // The first lines differ only in the time. Each is shown like a changed line: red
             // old, green new, with just the differing word reversed.
             title_of t("T", "o", "n", "\r\nTime  9:30\r\n", "\r\nTime  9:31\r\n");
             s.title(s.context, t.title);
         },
         "\r\n" + bold + "T" + reset + "\r\n\r\n" + "\r\n" + red + "Time  " + reverse + "9:30" + unreverse + reset +
             "\r\n" + "\r\n" + green + "Time  " + reverse + "9:31" + unreverse + reset + "\r\n"},
        {"empty line of a realignment", [](const kds::delta_sink &s) { s.realign(s.context); }, "\r\n"},
        {"headings in bold, not marked",
         [](const kds::delta_sink &s) {
             std::string a = "Number Name\r\n", b = "       [1412]\r\n\r\n";
             kds::delta_line lines[] = {line_of(a), line_of(b)};
             s.headings(s.context, lines, 2);
         },
         "\r\n" + bold + "Number Name" + reset + "\r\n" + bold + "       [1412]" + reset + "\r\n\r\n"},
        {"a group's section number and title in cyan, as a hunk header",
         [](const kds::delta_sink &s) {
             std::string heading = "Trunk Polarity reversal\r\n", title = "Trunk Polarity reversal";
             // The group number 62 never shows; the hunk header prints the section number 63 and
             // its title.
             kds::delta_group g{62, line_of(heading)};
             g.section = {63, reinterpret_cast<const uint8_t *>(title.data()), static_cast<unsigned>(title.size())};
             s.group(s.context, g);
         },
         "\x1b[36m@@ 63. Trunk Polarity reversal @@" + reset + "\r\n"},
        {"a section without a title, and the lines before the first heading",
         [](const kds::delta_sink &s) {
             const std::string heading = "     \r\n";
             kds::delta_group g{7, line_of(heading)};
             g.section = {9, nullptr, 0};
             s.group(s.context, g);
             // no_group marks the lines before the first heading, and they get their own header
             // text.
             s.group(s.context, {kds::no_group, line_of("")});
         },
         "\x1b[36m@@ 9. Lines without caption @@" + reset + "\r\n" + "\x1b[36m@@ (no heading) @@" + reset + "\r\n"},
        {"lost line in red after its marker",
         [](const kds::delta_sink &s) { s.lost_line(s.context, line_of("25     Group 03\r\n")); },
         red + "-- 25     Group 03" + reset + "\r\n"},
        {"new line in green",
         [](const kds::delta_sink &s) { s.new_line(s.context, line_of("010 Taxi  07115566\r\n")); },
         green + "010 Taxi  07115566" + reset + "\r\n"},
        {"changed line as old and new with the differing words reversed",
         [](const kds::delta_sink &s) {
             // Only the differing words are reversed. The shared prefix and the trailing spaces
             // keep the line colour, and the line end stays outside it.
             change_of c("24     standard  Meeting room  \r\n", "24     standard  Board room  \r\n");
             s.changed_line(s.context, c.change);
         },
         red + "24     standard  " + reverse + "Meeting room" + unreverse + "  " + reset + "\r\n" + green +
             "24     standard  " + reverse + "Board room" + unreverse + "  " + reset + "\r\n"},
        {"new line that became blank",
         [](const kds::delta_sink &s) {
             // A line that became blank shows each old word reversed; the new side is just its
             // spaces in green.
             change_of c("Caption  5\r\n", "   \r\n");
             s.changed_line(s.context, c.change);
         },
         red + reverse + "Caption" + unreverse + "  " + reverse + "5" + unreverse + reset + "\r\n" + green + "   " +
             reset + "\r\n"},
        {"change the report writes as old and new text: each old line marked as there",
         [](const kds::delta_sink &s) {
             // When the change spans several lines, each old line gets the lost-line marker. The
             // blank line that closes the block is written bare, with no colour codes.
             change_of c("Head\r\n  a  b\r\n\r\n", "Head\r\n  a\r\n\r\n");
             s.changed_line(s.context, c.change);
         },
         red + "-- Head" + reset + "\r\n" + red + "--   a  " + reverse + "b" + unreverse + reset + "\r\n\r\n" + green +
             "Head" + reset + "\r\n" + green + "  a" + reset + "\r\n\r\n"},
        {"ISO 8859-1 converted, control bytes defused",
         [](const kds::delta_sink &s) { s.new_line(s.context, line_of("21  Caf\xE9\x1b[2J\r\n")); },
         green + "21  Caf\xC3\xA9\xEF\xBF\xBD[2J" + reset + "\r\n"},
    };
    for (const event_case &c : cases) EXPECT_EQ(shown(c.feed), c.expected) << c.what;
}

// With charset latin1, byte 0xE9 passes through unconverted.
TEST(ColourView, KeepsTheReportsBytesOutsideUtf8) {
    EXPECT_EQ(shown([](const kds::delta_sink &s) { s.lost_line(s.context, line_of("21  Caf\xE9\r\n")); },
                    charset::latin1),
              red + "-- 21  Caf\xE9" + reset + "\r\n");
}

TEST(ColourView, ColourWhenAskedOrOnATerminal) {
    using kds_cli::colour_when;
    struct when_case {
        colour_when when;
        bool to_named_file;
        bool terminal;
        const char *no_color;
        bool expected;
    };
    // In automatic mode colour needs a terminal, no named output file, and NO_COLOR unset or
    // empty. Always ignores all three; never turns colour off even on a terminal.
    const when_case cases[] = {
        {colour_when::automatic, false, true, nullptr, true},
        {colour_when::automatic, false, true, "", true},  // an empty NO_COLOR does not count
        {colour_when::automatic, false, true, "1", false},
        {colour_when::automatic, false, false, nullptr, false},
        {colour_when::automatic, true, true, nullptr, false},
        {colour_when::always, true, false, "1", true},
        {colour_when::never, false, true, nullptr, false},
    };
    for (const when_case &c : cases)
        EXPECT_EQ(kds_cli::colour_wanted(c.when, c.to_named_file, c.terminal, c.no_color), c.expected)
            << static_cast<int>(c.when) << " file " << c.to_named_file << " terminal " << c.terminal << " NO_COLOR "
            << (c.no_color ? c.no_color : "unset");
    // Starts from never, so a successful parse is seen as the value changing.
    colour_when when = colour_when::never;
    EXPECT_TRUE(kds_cli::parse_colour_when("auto", when));
    EXPECT_EQ(when, colour_when::automatic);
    EXPECT_TRUE(kds_cli::parse_colour_when("always", when));
    EXPECT_EQ(when, colour_when::always);
    // Words other than auto and always, such as yes, fail, and so does the empty string.
    EXPECT_FALSE(kds_cli::parse_colour_when("yes", when));
    EXPECT_FALSE(kds_cli::parse_colour_when("", when));
}

TEST(ColourView, WritesItsTextToTheFileAndTellsAFailedWrite) {
    std::string path = testing::TempDir() + "colour_view_out";
    std::FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    kds_cli::colour_view v{f, charset::utf8, {}, false};
    const kds::delta_sink view = kds_cli::colour_sink(v);
    kds_cli::delta_tally tally;
    // Each event passes through the tallying sink, which counts it and forwards it to the view.
    // The tally later gives the summary line.
    kds_cli::tallied_sink counted{&tally, &view};
    kds::delta_sink sink = kds_cli::tally_sink(counted);
    // 120 bytes plus CRLF. The expected text puts the CRLF after the reset, so the line end stays
    // outside the colour.
    std::string line(120, 'x');
    line += "\r\n";
    std::string expected;
    // 1000 lines of about 130 bytes each, enough that the view must write part of its text to the
    // file before the end.
    for (int i = 0; i < 1000; ++i) {  // well past the text held before a write
        sink.new_line(sink.context, line_of(line));
        expected += green + line.substr(0, 120) + reset + "\r\n";
    }
    expected += "\r\n1 group, 0 lost, 1000 new, 0 changed\r\n";  // the summary line ends the view
    // The held text is shorter than the whole output, so some of it must already be in the file.
    EXPECT_LT(v.text.size(), expected.size());
    // Finishing writes the remaining text and the summary taken from the tally, then reports
    // success.
    EXPECT_TRUE(kds_cli::finish_colour_view(v, tally));
    std::fclose(f);
    EXPECT_EQ(kds_test::read_file(path), expected);

    // Writes to /dev/full fail for lack of space. Tests skip where it does not exist.
    std::FILE *full = std::fopen("/dev/full", "wb");
    if (full == nullptr) GTEST_SKIP() << "no /dev/full";
    // Unbuffered, so the failure shows at the view's own write rather than being held until
    // fclose.
    std::setvbuf(full, nullptr, _IONBF, 0);
    kds_cli::colour_view failing{full, charset::utf8, {}, false};
    kds::delta_sink s = kds_cli::colour_sink(failing);
    s.new_line(s.context, line_of(line));
    // The failed write makes finish return false, even though the tally passed in is from the
    // first view.
    EXPECT_FALSE(kds_cli::finish_colour_view(failing, tally));
    std::fclose(full);
}

}  // namespace
