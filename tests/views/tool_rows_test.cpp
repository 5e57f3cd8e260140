// The commands and options of the tool are rows: --help is made from them (and stays the
// text it was, tests/whole/help.txt), and the man page, the README's synopsis and the bash
// completion are held against them, so that a new view or option without its lines there
// fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "command_line.h"
#include "command_run.h"
#include "file_text.h"

namespace {

using kds_cli::option_spec;

const std::string source = KDS_SOURCE_DIR;

std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The words of the commands whose bits are in `commands`, in row order; "*" for all.
std::string command_words(unsigned commands) {
    if (commands == kds_cli::all_commands) return "*";
    std::string words;
    for (const kds_cli::command_spec &c : kds_cli::command_rows())
        if ((commands & c.bit) != 0) words += (words.empty() ? "" : " ") + std::string(c.word);
    return words;
}

// The first spelling of each option (an option's other spellings follow it with the
// same setter) whose rows `pick` chooses.
template <typename Pick>
std::set<std::string> first_spellings(Pick pick) {
    std::set<std::string> names;
    const auto rows = kds_cli::option_rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool other_spelling = i > 0 && rows[i - 1].set == rows[i].set;
        if (!other_spelling && pick(rows[i])) names.insert(std::string(rows[i].name));
    }
    return names;
}

// The option names on a line of the man page (\- unescaped), "--" alone included.
std::set<std::string> man_options(const std::string &line) {
    std::set<std::string> names;
    static const std::regex option(R"(((?:\\-)+)([a-z](?:[a-z0-9]|\\-)*)?)");
    for (auto it = std::sregex_iterator(line.begin(), line.end(), option); it != std::sregex_iterator(); ++it) {
        std::string name = (*it)[0].str();
        for (std::size_t at; (at = name.find("\\-")) != std::string::npos;) name.replace(at, 2, "-");
        names.insert(name);
    }
    return names;
}

// The lines of section `name` of the man page.
std::vector<std::string> man_section(const std::string &name) {
    std::vector<std::string> section;
    bool in = false;
    for (const std::string &line : lines_of(kds_test::read_file(source + "/docs/kdsprint.1"))) {
        if (line.starts_with(".SH ")) in = line == ".SH " + name;
        else if (in) section.push_back(line);
    }
    return section;
}

TEST(ToolRows, HelpIsMadeFromTheRowsAsItWasWritten) {
    EXPECT_EQ(kds_cli::help_text(), kds_test::read_file(source + "/tests/whole/help.txt"));
    const kds_test::command_result r = kds_test::run_command(std::string(KDS_CLI) + " --help");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, kds_cli::help_text());
}

TEST(ToolRows, EveryOptionRowHasItsDescriptionOrItsOtherSpelling) {
    const auto rows = kds_cli::option_rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].description == nullptr || *rows[i].description != '\0') continue;
        EXPECT_TRUE(i > 0 && rows[i - 1].set == rows[i].set) << rows[i].name << " is described with no row";
    }
}

TEST(ToolRows, TheManPageNamesEveryCommandAndOption) {
    // COMMANDS: a .TP entry for each command, in the rows' order.
    std::vector<std::string> commands, expected_commands;
    std::string before;
    for (const std::string &line : man_section("COMMANDS")) {
        std::smatch m;
        if (before == ".TP" && std::regex_match(line, m, std::regex(R"(^\.B[IR]? (\w+).*)"))) commands.push_back(m[1].str());
        before = line;
    }
    for (const kds_cli::command_spec &c : kds_cli::command_rows()) expected_commands.push_back(std::string(c.word));
    EXPECT_EQ(commands, expected_commands);

    // OPTIONS: a .TP entry for each spelling of each option, and for "--".
    std::set<std::string> options;
    before.clear();
    for (const std::string &line : man_section("OPTIONS")) {
        if (before == ".TP") options.merge(man_options(line));
        before = line;
    }
    std::set<std::string> expected_options = {"--"};
    for (const option_spec &o : kds_cli::option_rows()) expected_options.insert(std::string(o.name));
    EXPECT_EQ(options, expected_options);

    // SYNOPSIS: each command's block names the options that apply to it and are
    // described (help's block the others), each by its first spelling.
    std::map<std::string, std::set<std::string>> blocks;
    std::string command;
    for (const std::string &line : man_section("SYNOPSIS")) {
        if (line.starts_with(".SY")) command.clear();
        for (const kds_cli::command_spec &c : kds_cli::command_rows())
            if (command.empty() && line.find(std::string(c.word)) != std::string::npos && !line.starts_with(".SY"))
                command = c.word;
        if (!command.empty()) blocks[command].merge(man_options(line));
    }
    for (const kds_cli::command_spec &c : kds_cli::command_rows()) {
        const bool help = c.bit == kds_cli::for_help;
        EXPECT_EQ(blocks[std::string(c.word)], first_spellings([&](const option_spec &o) {
                      return (o.commands & c.bit) != 0 && (o.description == nullptr) == help;
                  }))
            << c.word;
    }
}

TEST(ToolRows, TheReadmeSynopsisIsTheUsageOfTheRows) {
    std::vector<std::string> expected;
    for (const kds_cli::command_spec &c : kds_cli::command_rows())
        for (const std::string &line : lines_of(std::string(c.usage))) expected.push_back("    " + line);
    const std::vector<std::string> readme = lines_of(kds_test::read_file(source + "/README.md"));
    const auto heading = std::find(readme.begin(), readme.end(), "## The command-line tool");
    ASSERT_NE(heading, readme.end());
    std::vector<std::string> synopsis;
    for (auto it = heading + 2; it != readme.end() && !it->empty(); ++it) synopsis.push_back(*it);
    EXPECT_EQ(synopsis, expected);
}

TEST(ToolRows, TheCompletionOffersTheCommandsAndOptionsOfTheRows) {
    const std::vector<std::string> script = lines_of(kds_test::read_file(source + "/cli/bash_completion.bash"));
    std::set<std::string> commands, expected_commands;
    std::set<std::pair<std::string, std::string>> options, expected_options;
    bool in_table = false;
    const std::regex command_list(R"(^_kdsprint_commands="([^"]*)\"$)");
    const std::regex table_row(R"re(^\s*"(\S+)\s+([^"]*)"$)re");
    for (const std::string &line : script) {
        std::smatch m;
        if (std::regex_match(line, m, command_list)) {
            std::istringstream words(m[1].str());
            for (std::string w; words >> w;) commands.insert(w);
        }
        if (line.starts_with("_kdsprint_option_table=(")) in_table = true;
        else if (in_table && line == ")") in_table = false;
        else if (in_table && std::regex_match(line, m, table_row)) options.insert({m[1].str(), m[2].str()});
    }
    for (const kds_cli::command_spec &c : kds_cli::command_rows()) expected_commands.insert(std::string(c.word));
    for (const option_spec &o : kds_cli::option_rows()) {
        const std::string name(o.name), words = command_words(o.commands);
        const bool long_form = name.starts_with("--");
        // A value after "=" is completed after it; a short option's value is the next word.
        if (o.value != kds_cli::option_value::required || !long_form) expected_options.insert({name, words});
        if (o.value != kds_cli::option_value::none && long_form) expected_options.insert({name + "=", words});
    }
    EXPECT_EQ(commands, expected_commands);
    EXPECT_EQ(options, expected_options);
}

}  // namespace
