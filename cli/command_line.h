// The command line of the kdsprint tool: a command word, its operands and options.
// The commands (command_table.cpp) and the options (command_line.cpp) are rows of two
// tables, each with its description as --help prints it; an option is one row and, for
// what it sets, one field here.
#pragma once

#include <climits>
#include <span>
#include <string_view>
#include <vector>

#include "delta_views.h"
#include "text_output.h"
#include "view_choice.h"

namespace kds_cli {

struct command_line;
using command_function = int (*)(const command_line &line);  // returns the exit status

struct command_line {
    command_function run = nullptr;      // the command to run
    const char *command = nullptr;       // the command word as given
    std::vector<const char *> operands;  // the operands after the command word
    const char *output = nullptr;        // -o FILE
    bool short_report = false;           // --short
    kds_cli::view view = kds_cli::view::plain;  // --color, --html, --json, --stat, -q
    colour_when colour = colour_when::automatic;  // --color[=WHEN]
    text_choice text = text_choice::automatic;    // --utf8, --raw
    bool exit_code = false;              // --exit-code
    const char *directory = nullptr;     // -d DIR: one report per image into DIR
    bool pairs = false;                  // --pairs: the operands are two folders of images
    unsigned jobs = 0;                   // -j N: worker processes (0: one per core)
    int output_fd = -1;                  // a run of many: the descriptor the output names
};

// One bit per command, for the commands an option applies to.
enum command_bit : unsigned {
    for_report = 1u << 0,
    for_delta = 1u << 1,
    for_help = 1u << 2,
    for_check = 1u << 3,
    for_textconv = 1u << 4,
};
inline constexpr unsigned all_commands = UINT_MAX;
inline constexpr unsigned any_count = UINT_MAX;  // the most operands of a command that takes a list

// A command: its word, its bit, how many operands it takes and what it says when the
// count is wrong, whether at most one of its operands may be standard input, its function,
// its lines of the usage (after "usage: " or its indent) and its description in --help.
struct command_spec {
    std::string_view word;
    unsigned bit;
    unsigned min_operands;
    unsigned max_operands;
    const char *count_problem;
    bool one_stdin;
    command_function run;
    std::string_view usage;
    std::string_view description;
};

// The rows of the commands, in the order --help describes them.
std::span<const command_spec> command_rows();

enum class option_value { none, required, optional };

// What an option decides; two options given that decide the same exclude each other.
enum decides : unsigned {
    decides_view = 1u << 0,    // line.view
    decides_target = 1u << 1,  // where the report goes: -o, -d, or nothing at all (-q)
};

// An option: its spelling, its value (a required value is the next argument or follows
// "=" or, for a one-letter option, the letter; an optional one only follows "="), the
// name of its value in --help, the commands that take it, what it decides, what it sets
// (false for a bad value), and its description as --help prints it, continuation lines
// after "\n" (empty: described with the row before it, its other spelling; null: not
// described among the options).
struct option_spec {
    std::string_view name;
    option_value value;
    std::string_view value_name;
    unsigned commands;
    unsigned decides;
    bool (*set)(command_line &line, const char *value);
    const char *description;
};

std::span<const option_spec> option_rows();

// Parse the arguments into `line`. Returns exit_ok when line.run is ready to run, or
// exit_usage after writing the one-line message of a usage error.
int parse_command_line(int argc, char **argv, command_line &line);

// The help text, made from the rows; printed by --help and by the help command.
std::string help_text();
int print_help(const command_line &line);

}  // namespace kds_cli
