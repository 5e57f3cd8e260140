// The delta command's views as a user calls them: --color[=WHEN], --html, -o, the
// terminal and NO_COLOR.
#include <gtest/gtest.h>

#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <fstream>
#include <string>

#include "command_run.h"
#include "file_text.h"

namespace {

using kds_test::read_file;
using kds_test::run_command;

// Two sample images that differ; `pair` is the argument string of their delta that most tests
// append options to. It starts with a space because `tool` pastes its argument straight after the
// program path.
const std::string office = KDS_SOURCE_DIR "/samples/office.kds";
const std::string changed = KDS_SOURCE_DIR "/samples/office-changed.kds";
const std::string pair = " delta " + office + " " + changed;

// Every argument string given here must begin with a space, as no separator is added.
std::string tool(const std::string &args) { return std::string(KDS_CLI) + args; }
std::string temp(const std::string &name) { return testing::TempDir() + "view_command_" + name; }

// Any CSI introducer, ESC followed by '[', counts as colour; which sequence it is does not matter
// here.
bool coloured(const std::string &text) { return text.find("\x1b[") != std::string::npos; }

// Write an image file whose last change is 5 March 2026, 9:07 local time.
void write_image(const std::string &path, const std::string &body) {
    // The header and the first record come before `body`, so callers give only the records that
    // differ. Binary mode keeps the `\n` line ends as written.
    std::ofstream(path, std::ios::binary) << "kds-image 1\nrec 10 0 - w 1\n" << body;
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_min = 7;
    // A value of -1 lets `mktime` decide daylight saving time, so the file shows the same local
    // clock time in any season.
    t.tm_isdst = -1;
    // Access and modification time are set alike. The title in `expected` shows this time for both
    // files, so the byte-for-byte comparison does not depend on when the test runs.
    utimbuf times{std::mktime(&t), std::mktime(&t)};
    // An ASSERT in a helper returns only from the helper; the calling test goes on after a fatal
    // failure here.
    ASSERT_EQ(utime(path.c_str(), &times), 0);
}

// Abbreviated dialling of two small images: entry 1 renamed from "Caf\xE9", entry 3
// new, entry 5 lost.
TEST(DeltaViewCommand, ColourOfASmallPairByteForByte) {
    std::string dir = testing::TempDir() + "view_command_small_pair_XXXXXX";
    // `mkdtemp` replaces the trailing six X in the string's own buffer, so `dir` names the new
    // directory afterwards.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    write_image(dir + "/old.kds", "key 238 1 bchars \"Caf\\xE9\"\nkey 83 1 bdigits \"0711\"\n"
                                  "key 238 5 bchars \"Taxi\"\nkey 83 5 bdigits \"0712\"\n");
    write_image(dir + "/new.kds", "key 238 1 bchars \"Bar\"\nkey 83 1 bdigits \"0711\"\n"
                                  "key 238 3 bchars \"<Courier>\"\nkey 83 3 bdigits \"0713\"\n");
    // `rest` is the padding that each entry line carries after its number column, inside the
    // line's colour and before the reset.
    const std::string bold = "\x1b[1m", red = "\x1b[31m", green = "\x1b[32m", rev = "\x1b[7m", unrev = "\x1b[27m",
                      reset = "\x1b[0m", rest = "                                   ";
    // A changed entry is a red old line and a green new line, with only the differing word in
    // reverse video. A new entry is a whole green line, and a lost one is a red line with a "-- "
    // prefix. Only the old name differs between locales.
    auto expected = [&](const std::string &cafe) {
        return "\r\n" + bold + "Configuration changes: old.kds (5.03.2026 9:07) -> new.kds (5.03.2026 9:07)" + reset +
               "\r\n\r\n" + "\x1b[36m@@ 5. Abbreviated dialling @@" + reset + "\r\n" +
               "\r\n" + bold + "Abbreviated dialling" + reset + "\r\n" + bold + "No. Name             Number" + reset +
               "\r\n" + bold + "                     " + reset + "\r\n\r\n" +
               red + "001 " + rev + cafe + unrev + "             0711" + rest + reset + "\r\n" +
               green + "001 " + rev + "Bar" + unrev + "              0711" + rest + reset + "\r\n" +
               "\r\n" + green + "003 <Courier>        0713" + rest + reset + "\r\n" +
               "\r\n" + red + "-- 005 Taxi             0712" + rest + reset + "\r\n" +
               "\r\n1 group, 1 lost, 1 new, 1 changed\r\n";
    };
    struct locale_case {
        const char *locale;
        std::string cafe;
    };
    // Under a UTF-8 locale the report's single ISO 8859-1 byte becomes its UTF-8 pair; under "C"
    // the byte is written as it is.
    const locale_case cases[] = {
        {"C.UTF-8", "Caf\xC3\xA9"},  // UTF-8 terminal
        {"C", "Caf\xE9"},             // the report's own bytes
    };
    for (const locale_case &c : cases) {
        // `cd` into the directory makes the title show the bare names old.kds and new.kds.
        // `LC_ALL` overrides every other locale variable.
        kds_test::command_result r = run_command("cd " + dir + " && LC_ALL=" + c.locale + " " +
                                                 tool(" delta old.kds new.kds --short --color"));
        EXPECT_EQ(r.status, 0) << c.locale;
        EXPECT_EQ(r.output, expected(c.cafe)) << c.locale;
    }
}

TEST(DeltaViewCommand, ColourOnlyWhenAskedOrOnATerminal) {
    std::string plain = temp("plain.txt");
    // The report written with `-o` and no colour option is the reference for every uncoloured
    // output below.
    ASSERT_EQ(run_command(tool(pair + " -o " + plain)).status, 0);
    const std::string report = read_file(plain);
    ASSERT_FALSE(coloured(report));

    // Not a terminal: auto and never give the delta report as it is.
    for (const char *option : {"", " --color=auto", " --color=never"}) {
        // `run_command` captures the output, so standard output is no terminal and auto behaves as
        // never.
        kds_test::command_result r = run_command(tool(pair + option));
        EXPECT_EQ(r.status, 0) << option;
        EXPECT_EQ(r.output, report) << option;
    }
    // Into a file: colour only when always.
    std::string file = temp("coloured.txt");
    // A bare `--color` means always, even into a file.
    ASSERT_EQ(run_command(tool(pair + " --color -o " + file)).status, 0);
    EXPECT_TRUE(coloured(read_file(file)));
    ASSERT_EQ(run_command(tool(pair + " --color=always -o " + file)).status, 0);
    // The coloured bytes are the same on standard output as in a file.
    kds_test::command_result always = run_command(tool(pair + " --color=always"));
    EXPECT_EQ(always.status, 0);
    EXPECT_EQ(always.output, read_file(file));
    ASSERT_EQ(run_command(tool(pair + " --color=auto -o " + file)).status, 0);
    EXPECT_EQ(read_file(file), report);

    // On a terminal (script gives the tool one): auto colours unless NO_COLOR is set.
    if (access("/usr/bin/script", X_OK) != 0) GTEST_SKIP() << "no script(1) to give the tool a terminal";
    auto on_terminal = [&](const std::string &env, const std::string &args) {
        // Here `-q` silences script's own messages and `-e` returns the tool's status. `-c` runs
        // the command on a pseudo-terminal, `/dev/null` takes the typescript, and the output is
        // what the tool wrote to that terminal.
        return run_command(env + " /usr/bin/script -qec '" + tool(pair + args) + "' /dev/null </dev/null").output;
    };
    EXPECT_TRUE(coloured(on_terminal("env -u NO_COLOR", "")));
    EXPECT_TRUE(coloured(on_terminal("env -u NO_COLOR", " -o -")));  // standard output by name
    EXPECT_FALSE(coloured(on_terminal("NO_COLOR=1", "")));
    // An explicit `--color` overrides `NO_COLOR`.
    EXPECT_TRUE(coloured(on_terminal("NO_COLOR=1", " --color")));
    EXPECT_FALSE(coloured(on_terminal("env -u NO_COLOR", " --color=never")));
}

TEST(DeltaViewCommand, HtmlToAFileOrStandardOutput) {
    std::string page = temp("page.html");
    ASSERT_EQ(run_command(tool(pair + " --html -o " + page)).status, 0);
    std::string file = read_file(page);
    // `rfind` with position 0 checks only for a prefix: the page must start with the doctype.
    EXPECT_EQ(file.rfind("<!DOCTYPE html>", 0), 0u);
    // The name that is new in the changed sample must be marked as inserted text.
    EXPECT_NE(file.find("<ins>Board room</ins>"), std::string::npos);
    kds_test::command_result to_stdout = run_command(tool(pair + " --html"));
    EXPECT_EQ(to_stdout.status, 0);
    // The same page on standard output as in the file, byte for byte.
    EXPECT_EQ(to_stdout.output, file);
    kds_test::command_result short_page = run_command(tool(pair + " --short --html"));
    EXPECT_EQ(short_page.status, 0);
    EXPECT_LT(short_page.output.size(), file.size());
}

// Status 2 is expected for usage errors and status 1 for failures to write. `says` is a substring
// the output must contain.
TEST(DeltaViewCommand, UsageErrorsAndFailures) {
    struct usage_case {
        std::string args;
        int status;
        std::string says;
    };
    const usage_case cases[] = {
        {pair + " --color=sometimes", 2, "'sometimes' is not a value of --color"},
        {pair + " --color --html", 2, "exclude each other"},
        {" report " + office + " --html --json", 2, "--html and --json exclude each other"},
        {pair + " --json --html", 2, "--html and --json exclude each other"},
        {pair + " --json --color=always", 2, "--color and --json exclude each other"},
        {pair + " --json --stat", 2, "--stat and --json exclude each other"},
        {" check " + office + " --json", 2, "--json does not apply to check"},
        {" report " + office + " --color=never", 2, "--color=never does not apply to report"},
        {pair + " --html -o /nonexistent-directory/page.html", 1, "/nonexistent-directory/page.html"},
        {pair + " --color -o /dev/full", 1, "cannot write /dev/full: No space left on device"},
        // a delta small enough that only the close of the file finds the disk full
        {" delta " + office + " " + office + " --color -o /dev/full", 1, "cannot write /dev/full: No space left on device"},
        {" delta " + office + " " + office + " --html -o /dev/full", 1, "cannot write /dev/full: No space left on device"},
        {" delta " + office + " /nonexistent/new.kds --html", 2, "/nonexistent/new.kds"},
    };
    for (const usage_case &c : cases) {
        // Writing to `/dev/full` always fails with ENOSPC, which the tool must report rather than
        // exit with 0.
        kds_test::command_result r = run_command(tool(c.args));
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

}  // namespace
