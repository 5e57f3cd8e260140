// The rules of the command line behind --stat, --quiet and options given more than once,
// and the exit status of a delta with --exit-code or --quiet, each tried on the parser
// and the rule themselves, without running the tool.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "command_line.h"
#include "messages.h"
#include "print_commands.h"

namespace {

using kds_cli::view;

struct parsed {
    int status;
    std::string message;  // what the parser wrote on standard error
    kds_cli::command_line line;
};

// Parse "kdsprint ARGS" (words parted by spaces; OLD and NEW stand for two sample images).
parsed parse(const std::string &args) {
    std::vector<std::string> words{"kdsprint"};
    std::istringstream in(args);
    for (std::string w; in >> w;) {
        if (w == "OLD") w = KDS_SOURCE_DIR "/samples/office.kds";
        if (w == "NEW") w = KDS_SOURCE_DIR "/samples/office-changed.kds";
        words.push_back(w);
    }
    std::vector<char *> argv;
    for (std::string &w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    parsed p;
    testing::internal::CaptureStderr();
    p.status = kds_cli::parse_command_line(static_cast<int>(words.size()), argv.data(), p.line);
    p.message = testing::internal::GetCapturedStderr();
    return p;
}

std::string usage(const std::string &what) { return "kdsprint: " + what + "; try 'kdsprint --help'\n"; }

TEST(CommandRules, StatIsAViewOfTheDeltaAlone) {
    const parsed stat = parse("delta OLD NEW --stat");
    EXPECT_EQ(stat.status, kds_cli::exit_ok);
    EXPECT_EQ(stat.line.view, view::stat);
    EXPECT_EQ(parse("delta OLD NEW --stat --stat").line.view, view::stat);  // the same view again
    EXPECT_EQ(parse("report OLD --stat").message, usage("--stat does not apply to report"));
    EXPECT_EQ(parse("delta OLD NEW --stat --html").message, usage("--html and --stat exclude each other"));
    EXPECT_EQ(parse("delta OLD NEW --json --stat").message, usage("--stat and --json exclude each other"));
}

TEST(CommandRules, QuietWritesNothingSoTakesNoOutputAndNoOtherView) {
    for (const char *args : {"delta OLD NEW -q", "delta OLD NEW --quiet", "delta OLD NEW --quiet -q", "check OLD -q"}) {
        const parsed p = parse(args);
        EXPECT_EQ(p.status, kds_cli::exit_ok) << args << ": " << p.message;
        EXPECT_EQ(p.line.view, view::quiet) << args;
    }
    struct case_ {
        const char *args, *message;
    };
    const case_ refused[] = {
        {"delta OLD NEW -q -o x.txt", "-q and -o exclude each other"},
        {"delta OLD NEW --output=x.txt --quiet", "--quiet and --output exclude each other"},
        {"delta OLD NEW -q --html", "-q and --html exclude each other"},
        {"report OLD -q", "-q does not apply to report"},
    };
    for (const case_ &c : refused) {
        const parsed p = parse(c.args);
        EXPECT_EQ(p.status, kds_cli::exit_usage) << c.args;
        EXPECT_EQ(p.message, usage(c.message)) << c.args;
    }
}

// An option with a value given again is given twice, under either spelling; an option
// without a value, or with an optional one, may come again and counts as given last.
TEST(CommandRules, OptionsGivenMoreThanOnce) {
    EXPECT_EQ(parse("delta OLD NEW -o a.txt -o b.txt").message, usage("-o is given twice"));
    EXPECT_EQ(parse("delta OLD NEW --output=a.txt -o b.txt").message, usage("-o is given twice"));
    EXPECT_EQ(parse("report -o a.txt OLD --output=b.txt").message, usage("--output is given twice"));
    const parsed again = parse("delta OLD NEW --short --short --exit-code --exit-code --color=never --color=always");
    EXPECT_EQ(again.status, kds_cli::exit_ok) << again.message;
    EXPECT_TRUE(again.line.short_report);
    EXPECT_TRUE(again.line.exit_code);
    EXPECT_EQ(again.line.colour, kds_cli::colour_when::always);
}

TEST(CommandRules, ExitStatusOfADeltaByItsDifference) {
    struct case_ {
        bool by_difference;
        int written;
        bool differ;
        int expected;
    };
    using namespace kds_cli;
    const case_ cases[] = {
        // --exit-code or --quiet: 0 the same, 1 different, 2 trouble whatever the reports
        {true, exit_ok, false, exit_ok},
        {true, exit_ok, true, exit_differ},
        {true, exit_failed, false, exit_trouble},
        {true, exit_failed, true, exit_trouble},
        {true, exit_usage, true, exit_trouble},
        // otherwise the status of writing the delta, differ or not
        {false, exit_ok, true, exit_ok},
        {false, exit_failed, false, exit_failed},
        {false, exit_usage, true, exit_usage},
    };
    for (const case_ &c : cases)
        EXPECT_EQ(delta_exit_status(c.by_difference, c.written, c.differ), c.expected)
            << c.by_difference << " " << c.written << " " << c.differ;
}

}  // namespace
