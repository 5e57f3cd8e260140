// The bash completion of the tool, sourced in bash and called as bash calls it: the
// words of the line in COMP_WORDS, the word being completed in COMP_CWORD.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "command_run.h"
#include "scratch_dir.h"

namespace {

using kds_test::run_command;

const std::string completion = KDS_SOURCE_DIR "/cli/bash_completion.bash";

std::string shell_word(const std::string &word) {
    std::string q = "'";
    for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// What the completion offers, sorted, for the line `words` whose last word is being
// completed, in the directory `dir`.
std::vector<std::string> offered(const std::string &dir, const std::vector<std::string> &words) {
    std::string script = "cd " + shell_word(dir) + " && source " + shell_word(completion) +
                         " && COMP_WORDS=(\"$@\") && COMP_CWORD=$(($# - 1)) && _kdsprint"
                         " && printf \"%s\\n\" \"${COMPREPLY[@]}\"";
    std::string command = "bash -c " + shell_word(script) + " kdsprint";
    for (const std::string &w : words) command += " " + shell_word(w);
    kds_test::command_result r = run_command(command);
    EXPECT_EQ(r.status, 0) << r.output;
    std::vector<std::string> found = lines_of(r.output);
    found.erase(std::remove(found.begin(), found.end(), ""), found.end());
    std::sort(found.begin(), found.end());
    return found;
}

using words = std::vector<std::string>;

TEST(BashCompletion, CommandsOptionsValuesAndImages) {
    kds_test::scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    for (const char *file : {"office.kds", "old.KDS", "notes.txt", "-a.kds"}) std::ofstream(dir / file) << "";
    std::filesystem::create_directory(dir / "archive");
    struct completion_case {
        words line;  // after "kdsprint"; the last word is being completed
        words expected;
    };
    const completion_case cases[] = {
        // The first word: a command, or an image (which is a report).
        {{""}, {"-a.kds", "archive", "check", "delta", "help", "office.kds", "old.KDS", "report", "textconv"}},
        {{"de"}, {"delta"}},
        {{"o"}, {"office.kds", "old.KDS"}},
        {{"report", ""}, {"-a.kds", "archive", "office.kds", "old.KDS"}},
        {{"delta", "office.kds", ""}, {"-a.kds", "archive", "office.kds", "old.KDS"}},
        {{"help", ""}, {}},
        // Options of the command given, before or after the images.
        {{"report", "--"},
         {"--compact", "--help", "--html", "--json", "--output=", "--raw", "--short", "--utf8", "--version"}},
        {{"office.kds", "--s"}, {"--short"}},
        {{"delta", "a.kds", "b.kds", "--c"}, {"--color", "--color="}},
        {{"delta", "-"}, {"--color", "--color=", "--exit-code", "--help", "--html", "--json", "--output=", "--quiet",
                          "--raw", "--short", "--stat", "--utf8", "--version", "-h", "-o", "-q"}},
        {{"--sh"}, {"--short"}},
        {{"--co"}, {"--color", "--color=", "--compact"}},
        {{"check", "-"}, {"--help", "--quiet", "--version", "-h", "-q"}},
        {{"-o", "x.txt", "--short", "de"}, {"delta"}},
        // Values of options, with "=" a word of its own as bash splits it, or not.
        {{"delta", "--color", "=", ""}, {"always", "auto", "never"}},
        {{"delta", "--color", "=", "al"}, {"always"}},
        {{"delta", "--color", "="}, {"always", "auto", "never"}},
        {{"delta", "--color=n"}, {"--color=never"}},
        {{"report", "-o", "n"}, {"notes.txt"}},
        {{"report", "-o", ""}, {"archive", "notes.txt"}},  // no image: -o refuses to overwrite one
        {{"report", "-o", "o"}, {}},
        {{"report", "--output", "=", "n"}, {"notes.txt"}},
        {{"report", "--output=n"}, {"--output=notes.txt"}},
        // After "--" every word is a command or an image.
        {{"report", "--", "-"}, {"-a.kds"}},
        {{"--", ""}, {"-a.kds", "archive", "check", "delta", "help", "office.kds", "old.KDS", "report", "textconv"}},
    };
    for (const completion_case &c : cases) {
        words line = {"kdsprint"};
        line.insert(line.end(), c.line.begin(), c.line.end());
        std::string shown;
        for (const std::string &w : c.line) shown += "[" + w + "]";
        EXPECT_EQ(offered(dir.path(), line), c.expected) << shown;
    }
}

TEST(BashCompletion, IsRegisteredForTheTool) {
    kds_test::command_result r = run_command("bash -c " + shell_word("source " + shell_word(completion) + " && complete -p kdsprint"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "complete -F _kdsprint kdsprint\n");
}

// Every option the completion offers is one the tool takes for that command, and every
// option the help names is offered.
TEST(BashCompletion, OffersExactlyTheOptionsOfTheTool) {
    kds_test::scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    std::set<std::string> all_offered;
    for (const char *command : {"report", "delta", "textconv", "check", "help"}) {
        for (std::string option : offered(dir.path(), {"kdsprint", command, "-"})) {
            std::string shown = option;
            if (option.ends_with("=")) option += "x";
            all_offered.insert(shown.ends_with("=") ? shown.substr(0, shown.size() - 1) : shown);
            kds_test::command_result r = run_command(std::string(KDS_CLI) + " " + command + " " + option);
            EXPECT_EQ(r.output.find("unknown option"), std::string::npos) << command << " " << shown << "\n" << r.output;
            EXPECT_EQ(r.output.find("does not apply"), std::string::npos) << command << " " << shown << "\n" << r.output;
        }
    }
    const std::string help = run_command(std::string(KDS_CLI) + " --help").output;
    const std::regex option_name("(^|[\\s\\[,|])(--?[a-z][a-z0-9-]*)");
    for (auto m = std::sregex_iterator(help.begin(), help.end(), option_name); m != std::sregex_iterator(); ++m)
        EXPECT_TRUE(all_offered.contains((*m)[2])) << (*m)[2] << " is in the help but not offered";
}

}  // namespace
