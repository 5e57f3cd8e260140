// Command and option tables of the kdsprint tool, the parser that applies them, and
// the help text that describes them.
#include "command_line.h"

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "check_command.h"
#include "image_input.h"
#include "messages.h"
#include "print_commands.h"

namespace kds_cli {

namespace {

int print_version(const command_line &) {
    std::printf("kdsprint %s\n", KDS_VERSION);
    return exit_ok;
}

// ---------------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------------

// One bit per command, for the commands an option applies to.
enum command_bit : unsigned {
    for_report = 1u << 0,
    for_delta = 1u << 1,
    for_help = 1u << 2,
    for_check = 1u << 3,
    for_textconv = 1u << 4,
};

constexpr unsigned any_count = UINT_MAX;  // the most operands of a command that takes a list

// A command: its word, its bit, how many operands it takes and what it says when the
// count is wrong, and its function.
struct command_spec {
    std::string_view word;
    unsigned bit;
    unsigned min_operands;
    unsigned max_operands;
    const char *count_problem;
    command_function run;
};

// clang-format off
constexpr command_spec commands[] = {
    // word       bit           operands       wrong count                                  runs
    {"report",   for_report,   1, 1,          "report takes one image file",              run_report},
    {"delta",    for_delta,    2, 2,          "delta takes two image files, OLD and NEW", run_delta},
    {"help",     for_help,     0, 0,          "help takes no operands",                   print_help},
    {"check",    for_check,    1, any_count,  "check takes one or more image files",      run_check},
    {"textconv", for_textconv, 1, 1,          "textconv takes one image file",            run_textconv},
};
// clang-format on

// ---------------------------------------------------------------------------------
// Options
// ---------------------------------------------------------------------------------

enum class option_value { none, required, optional };

// An option: its spelling, its value (a required value is the next argument or follows
// "=" or, for a one-letter option, the letter; an optional one only follows "="), the
// commands that take it and what it sets. `set` returns false for a bad value.
struct option_spec {
    std::string_view name;
    option_value value;
    unsigned commands;
    bool (*set)(command_line &line, const char *value);
};

constexpr unsigned all_commands = UINT_MAX;

// What each option sets; false for a value it does not take.
bool set_output(command_line &line, const char *value) {
    line.output = value;
    return *value != '\0';
}
// An option that only switches something on.
template <bool command_line::*flag>
bool set_flag(command_line &line, const char *) {
    line.*flag = true;
    return true;
}
bool set_colour(command_line &line, const char *value) {
    if (value == nullptr) {  // --color alone
        line.colour = colour_when::always;
        return true;
    }
    return parse_colour_when(value, line.colour);
}
bool set_utf8(command_line &line, const char *) {
    line.text = text_choice::utf8;
    return true;
}
bool set_raw(command_line &line, const char *) {
    line.text = text_choice::raw;
    return true;
}
bool ask_help(command_line &line, const char *) {
    line.run = print_help;
    return true;
}
bool ask_version(command_line &line, const char *) {
    line.run = print_version;
    return true;
}

// clang-format off
constexpr option_spec options[] = {
    // name         value                   commands                 sets
    {"-o",          option_value::required, for_report | for_delta,  set_output},
    {"--output",    option_value::required, for_report | for_delta,  set_output},
    {"--short",     option_value::none,     for_report | for_delta,  set_flag<&command_line::short_report>},
    {"--color",     option_value::optional, for_delta,               set_colour},
    {"--html",      option_value::none,     for_report | for_delta,  set_flag<&command_line::html>},
    {"--json",      option_value::none,     for_report | for_delta,  set_flag<&command_line::json>},
    {"--compact",   option_value::none,     for_report,              set_flag<&command_line::compact>},
    {"--utf8",      option_value::none,     for_report | for_delta,  set_utf8},
    {"--raw",       option_value::none,     for_report | for_delta,  set_raw},
    {"--stat",      option_value::none,     for_delta,               set_flag<&command_line::stat>},
    {"--exit-code", option_value::none,     for_delta,               set_flag<&command_line::exit_code>},
    {"-q",          option_value::none,     for_delta | for_check,   set_flag<&command_line::quiet>},
    {"--quiet",     option_value::none,     for_delta | for_check,   set_flag<&command_line::quiet>},
    // --help and --version end the parsing: they run at once, whatever else is given.
    {"--help",      option_value::none,     all_commands,            ask_help},
    {"-h",          option_value::none,     all_commands,            ask_help},
    {"--version",   option_value::none,     all_commands,            ask_version},
};
// clang-format on

// The option that `arg` spells, and in `attached` its value when it is part of `arg`.
const option_spec *find_option(std::string_view arg, const char *&attached) {
    attached = nullptr;
    for (const option_spec &o : options) {
        if (arg == o.name) return &o;
        if (!arg.starts_with(o.name)) continue;
        bool long_form = o.name.starts_with("--");
        if (long_form && arg[o.name.size()] == '=') {
            attached = arg.data() + o.name.size() + 1;
            return &o;
        }
        if (!long_form && o.value == option_value::required) {
            attached = arg.data() + o.name.size();
            return &o;
        }
    }
    return nullptr;
}

const command_spec *find_command(std::string_view word) {
    for (const command_spec &c : commands)
        if (word == c.word) return &c;
    return nullptr;
}

// The command that the first word names: a command word is that command; an image,
// standard input ("-") or any other existing file is the image of a report.
const command_spec *command_of_first_word(const char *word) {
    if (const command_spec *c = find_command(word)) return c;
    struct stat status {};
    if (is_stdin_operand(word) || stat(word, &status) == 0) return find_command("report");
    return nullptr;
}

// An option as it was given, to check it against the command once that is known.
struct given_option {
    const option_spec *option;
    const char *arg;
};

// Whether an option that sets the same thing as `o` (itself, or its other spelling) is
// among those given.
bool given_before(const std::vector<given_option> &given, const option_spec &o) {
    for (const given_option &g : given)
        if (g.option->set == o.set) return true;
    return false;
}

}  // namespace

int parse_command_line(int argc, char **argv, command_line &line) {
    std::vector<given_option> given;
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (options_end || arg[0] != '-' || arg[1] == '\0') {
            if (line.command == nullptr)
                line.command = arg;
            else
                line.operands.push_back(arg);
            continue;
        }
        if (std::strcmp(arg, "--") == 0) {
            options_end = true;
            continue;
        }
        const char *value = nullptr;
        const option_spec *o = find_option(arg, value);
        if (o == nullptr) return usage_error("unknown option %s", arg);
        if (value != nullptr && o->value == option_value::none)
            return usage_error("%.*s takes no value", int(o->name.size()), o->name.data());
        if (value == nullptr && o->value == option_value::required) {
            if (i + 1 == argc) return usage_error("%s needs a value", arg);
            value = argv[++i];
        }
        // An option with a value names one thing: given twice, which was meant is unclear.
        if (o->value == option_value::required && given_before(given, *o))
            return usage_error("%.*s is given twice", int(o->name.size()), o->name.data());
        if (!o->set(line, value))
            return usage_error("'%s' is not a value of %.*s", value, int(o->name.size()), o->name.data());
        if (o->commands == all_commands) return exit_ok;  // --help, --version
        given.push_back({o, arg});
    }
    if (line.command == nullptr) return usage_error("no command given");
    const command_spec *c = command_of_first_word(line.command);
    if (c == nullptr) return usage_error("unknown command %s", line.command);
    if (c->word != line.command) {  // an image in the place of the command word
        line.operands.insert(line.operands.begin(), line.command);
        line.command = c->word.data();
    }
    for (const given_option &g : given)
        if ((g.option->commands & c->bit) == 0) return usage_error("%s does not apply to %s", g.arg, line.command);
    if (line.operands.size() < c->min_operands || line.operands.size() > c->max_operands)
        return usage_error("%s", c->count_problem);
    line.run = c->run;
    return exit_ok;
}

int print_help(const command_line &) {
    std::fputs(
        "usage: kdsprint [report] IMAGE [-o FILE] [--short] [--utf8 | --raw | --json | --html]\n"
        "       kdsprint delta OLD NEW [-o FILE] [--short] [--utf8 | --raw]\n"
        "                              [--color[=WHEN] | --html | --json | --stat] [--exit-code] [-q]\n"
        "       kdsprint textconv IMAGE\n"
        "       kdsprint check IMAGE... [-q]\n"
        "       kdsprint help | --help | --version\n"
        "\n"
        "  report   print the configuration report of the image file IMAGE; an IMAGE\n"
        "           in the place of the command is its report (./report names a file)\n"
        "  delta    print the lines in which the reports of OLD and NEW differ\n"
        "  textconv print the report of IMAGE as --utf8 text, for git's diff; an image\n"
        "           that does not load gives one line with the reason, then the first\n"
        "           2000 lines of the file's text (exit 0)\n"
        "  check    list, as FILE:LINE:COLUMN: what, what the image files set that the\n"
        "           report never reads or cannot show as meant: records of tables or\n"
        "           indexes it never reads, no report language, control characters in\n"
        "           strings, coded values it has no text for (exit 1 when there is\n"
        "           something, 2 when an image does not load)\n"
        "  help     print this help\n"
        "  -o FILE, --output=FILE\n"
        "           write the report to FILE, replacing it only once the report is whole;\n"
        "           without -o, or with -o -, the report goes to standard output\n"
        "  --short  print the short report: date and time, licence and service codes,\n"
        "           system name, abbreviated dialling, feature codes, number format,\n"
        "           prefix, per station its terminal type, name, call waiting, pickup\n"
        "           group, voice mail and language, conference, display text lines,\n"
        "           call log and number mapping\n"
        "  --color[=WHEN]  show the delta in colour, a changed line as its old and new\n"
        "           line: WHEN is auto (the default: on a terminal that is standard\n"
        "           output, unless NO_COLOR is set), always (--color alone) or never\n"
        "  --html   write the report or the delta as one HTML page; on the report's page\n"
        "           each value shows its record on hover\n"
        "  --json   write JSON Lines (UTF-8): the report one object per line, the delta one\n"
        "           per difference, each value with its table, record indexes and column\n"
        "  --utf8   write the text in UTF-8: the report with LF alone at each line end and\n"
        "           no white space before it; the delta with its line ends and spaces kept\n"
        "  --raw    write the report's own bytes (ISO 8859-1, CR LF line ends); the default\n"
        "           unless standard output is a terminal and the locale's charset is UTF-8\n"
        "           (--utf8 and --raw leave the colour view, the pages and JSON as they are)\n"
        "  --stat   write one line per heading group with a difference, how many of its\n"
        "           lines are lost, new and changed, then the totals\n"
        "  --exit-code  exit 0 when the reports are the same (the date and time of the\n"
        "           configuration do not count), 1 when they differ, 2 for trouble\n"
        "  -q, --quiet  delta: the same as --exit-code, writing nothing; check: print\n"
        "           nothing, the exit status alone tells\n"
        "  -        as IMAGE, OLD or NEW: read that image from standard input\n"
        "  --       every later argument is a command or an image, not an option\n"
        "\n"
        "Options may stand before or after the images.\n"
        "Exit status: 0 written, 1 the report could not be written, 2 bad usage or a bad image;\n"
        "delta with --exit-code or -q: 0 the same, 1 different, 2 anything went wrong.\n",
        stdout);
    return exit_ok;
}

}  // namespace kds_cli
