// The command line of the kdsprint tool: a command word, its operands and options.
// The commands and the options are rows of two tables in command_line.cpp; an option
// is one row there and one field here.
#pragma once

#include <vector>

#include "delta_views.h"
#include "text_output.h"

namespace kds_cli {

struct command_line;
using command_function = int (*)(const command_line &line);  // returns the exit status

struct command_line {
    command_function run = nullptr;      // the command to run
    const char *command = nullptr;       // the command word as given
    std::vector<const char *> operands;  // the operands after the command word
    const char *output = nullptr;        // -o FILE
    bool short_report = false;           // --short
    colour_when colour = colour_when::automatic;  // --color[=WHEN]
    bool html = false;                   // --html
    bool json = false;                   // --json
    bool compact = false;                // --compact
    text_choice text = text_choice::automatic;  // --utf8, --raw
    bool stat = false;                   // --stat
    bool exit_code = false;              // --exit-code
    bool quiet = false;                  // -q, --quiet
};

// Parse the arguments into `line`. Returns exit_ok when line.run is ready to run, or
// exit_usage after writing the one-line message of a usage error.
int parse_command_line(int argc, char **argv, command_line &line);

// The help text, printed by --help and by the help command.
int print_help(const command_line &line);

}  // namespace kds_cli
