// The delta command's views as a user calls them: --color[=WHEN], --html, -o, the
// terminal and NO_COLOR.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "command_run.h"
#include "file_text.h"

namespace {

using kds_test::read_file;
using kds_test::run_command;

const std::string office = KDS_SOURCE_DIR "/samples/office.kds";
const std::string changed = KDS_SOURCE_DIR "/samples/office-changed.kds";
const std::string pair = " delta " + office + " " + changed;

std::string tool(const std::string &args) { return std::string(KDS_CLI) + args; }
std::string temp(const std::string &name) { return testing::TempDir() + "view_command_" + name; }

bool coloured(const std::string &text) { return text.find("\x1b[") != std::string::npos; }

TEST(DeltaViewCommand, ColourOnlyWhenAskedOrOnATerminal) {
    std::string plain = temp("plain.txt");
    ASSERT_EQ(run_command(tool(pair + " -o " + plain)).status, 0);
    const std::string report = read_file(plain);
    ASSERT_FALSE(coloured(report));

    // Not a terminal: auto and never give the delta report as it is.
    for (const char *option : {"", " --color=auto", " --color=never"}) {
        kds_test::command_result r = run_command(tool(pair + option));
        EXPECT_EQ(r.status, 0) << option;
        EXPECT_EQ(r.output, report) << option;
    }
    // Into a file: colour only when always.
    std::string file = temp("coloured.txt");
    ASSERT_EQ(run_command(tool(pair + " --color -o " + file)).status, 0);
    EXPECT_TRUE(coloured(read_file(file)));
    ASSERT_EQ(run_command(tool(pair + " --color=always -o " + file)).status, 0);
    kds_test::command_result always = run_command(tool(pair + " --color=always"));
    EXPECT_EQ(always.status, 0);
    EXPECT_EQ(always.output, read_file(file));
    ASSERT_EQ(run_command(tool(pair + " --color=auto -o " + file)).status, 0);
    EXPECT_EQ(read_file(file), report);

    // On a terminal (script gives the tool one): auto colours unless NO_COLOR is set.
    if (access("/usr/bin/script", X_OK) != 0) GTEST_SKIP() << "no script(1) to give the tool a terminal";
    auto on_terminal = [&](const std::string &env, const std::string &args) {
        return run_command(env + " /usr/bin/script -qec '" + tool(pair + args) + "' /dev/null </dev/null").output;
    };
    EXPECT_TRUE(coloured(on_terminal("env -u NO_COLOR", "")));
    EXPECT_TRUE(coloured(on_terminal("env -u NO_COLOR", " -o -")));  // standard output by name
    EXPECT_FALSE(coloured(on_terminal("NO_COLOR=1", "")));
    EXPECT_TRUE(coloured(on_terminal("NO_COLOR=1", " --color")));
    EXPECT_FALSE(coloured(on_terminal("env -u NO_COLOR", " --color=never")));
}

TEST(DeltaViewCommand, HtmlToAFileOrStandardOutput) {
    std::string page = temp("page.html");
    ASSERT_EQ(run_command(tool(pair + " --html -o " + page)).status, 0);
    std::string file = read_file(page);
    EXPECT_EQ(file.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(file.find("<ins>Board room</ins>"), std::string::npos);
    kds_test::command_result to_stdout = run_command(tool(pair + " --html"));
    EXPECT_EQ(to_stdout.status, 0);
    EXPECT_EQ(to_stdout.output, file);
    kds_test::command_result short_page = run_command(tool(pair + " --short --html"));
    EXPECT_EQ(short_page.status, 0);
    EXPECT_LT(short_page.output.size(), file.size());
}

TEST(DeltaViewCommand, UsageErrorsAndFailures) {
    struct usage_case {
        std::string args;
        int status;
        std::string says;
    };
    const usage_case cases[] = {
        {pair + " --color=sometimes", 2, "'sometimes' is not a value of --color"},
        {pair + " --color --html", 2, "exclude each other"},
        {" report " + office + " --html", 2, "--html does not apply to report"},
        {" report " + office + " --color=never", 2, "--color=never does not apply to report"},
        {pair + " --html -o /nonexistent-directory/page.html", 1, "/nonexistent-directory/page.html"},
        {pair + " --color -o /dev/full", 1, "cannot write /dev/full: No space left on device"},
        {" delta " + office + " /nonexistent/new.kds --html", 2, "/nonexistent/new.kds"},
    };
    for (const usage_case &c : cases) {
        kds_test::command_result r = run_command(tool(c.args));
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

}  // namespace
