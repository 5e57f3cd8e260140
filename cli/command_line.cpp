// The option table of the kdsprint tool, the parser that applies the options and the
// commands, and the help text made from both tables.
#include "command_line.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "image_input.h"
#include "messages.h"

namespace kds_cli {

namespace {

int print_version(const command_line &) {
    std::printf("kdsprint %s\n", KDS_VERSION);
    return standard_output_written("the version") ? exit_ok : exit_failed;
}

// ---------------------------------------------------------------------------------
// Options
// ---------------------------------------------------------------------------------

// What each option sets; false for a value it does not take.
bool set_output(command_line &line, const char *value) {
    line.output = value;
    return *value != '\0';
}
bool set_short(command_line &line, const char *) {
    line.short_report = true;
    return true;
}
template <view chosen>
bool set_view(command_line &line, const char *) {
    line.view = chosen;
    return true;
}
// --color alone is always; --color=auto leaves the view to the output.
bool set_colour(command_line &line, const char *value) {
    if (value == nullptr)
        line.colour = colour_when::always;
    else if (!parse_colour_when(value, line.colour))
        return false;
    if (line.colour != colour_when::automatic) line.view = view::colour;
    return true;
}
template <text_choice chosen>
bool set_text(command_line &line, const char *) {
    line.text = chosen;
    return true;
}
bool set_exit_code(command_line &line, const char *) {
    line.exit_code = true;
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

constexpr unsigned report_delta = for_report | for_delta;

// clang-format off
constexpr option_spec options[] = {
    {"-o",          option_value::required, "FILE", report_delta,           decides_target, set_output,
     "write the report to FILE, replacing it only once the report is whole;\n"
     "without -o, or with -o -, the report goes to standard output"},
    {"--output",    option_value::required, "FILE", report_delta,           decides_target, set_output, ""},
    {"--short",     option_value::none,     "",     report_delta,           0,              set_short,
     "print the short report: date and time, licence and service codes,\n"
     "system name, abbreviated dialling, feature codes, number format,\n"
     "prefix, per station its terminal type, name, call waiting, pickup\n"
     "group, voice mail and language, conference, display text lines,\n"
     "call log and number mapping"},
    {"--color",     option_value::optional, "WHEN", for_delta,              decides_view,   set_colour,
     "show the delta in colour, a changed line as its old and new\n"
     "line: WHEN is auto (the default: on a terminal that is standard\n"
     "output, unless NO_COLOR is set), always (--color alone) or never"},
    {"--html",      option_value::none,     "",     report_delta,           decides_view,   set_view<view::html>,
     "write the report or the delta as one HTML page; on the report's page\n"
     "each value shows its record on hover"},
    {"--json",      option_value::none,     "",     report_delta,           decides_view,   set_view<view::json>,
     "write JSON Lines (UTF-8): the report one object per line, the delta one\n"
     "per difference, each value with its table, record indexes and column"},
    {"--compact",   option_value::none,     "",     for_report,             decides_view,   set_view<view::compact>,
     "write the report to read on a screen: --utf8 text without the list\n"
     "rows that show no value, each run of them one line that names its\n"
     "rows, runs of empty lines as one"},
    {"--utf8",      option_value::none,     "",     report_delta,           0,              set_text<text_choice::utf8>,
     "write the text in UTF-8 (the default on standard output; with -o FILE too):\n"
     "the report with LF alone at each line end and no white space before it,\n"
     "the delta with its line ends and spaces kept; control characters from an\n"
     "image or a file name as U+FFFD"},
    {"--raw",       option_value::none,     "",     report_delta,           0,              set_text<text_choice::raw>,
     "write the report's own bytes (ISO 8859-1, CR LF line ends), as -o FILE\n"
     "does by default (on a terminal, control characters from the image as ?;\n"
     "--utf8 and --raw leave the colour view, the pages, JSON and --compact\n"
     "as they are)"},
    {"--stat",      option_value::none,     "",     for_delta,              decides_view,   set_view<view::stat>,
     "write one line per heading group with a difference, how many of its\n"
     "lines are lost, new and changed, then the totals"},
    {"--exit-code", option_value::none,     "",     for_delta,              0,              set_exit_code,
     "exit 0 when the reports are the same (the date and time of the\n"
     "configuration do not count), 1 when they differ, 2 for trouble"},
    {"-q",          option_value::none,     "",     for_delta | for_check,  decides_view | decides_target,
     set_view<view::quiet>,
     "delta: the same as --exit-code, writing nothing; check: print\n"
     "nothing, the exit status alone tells"},
    {"--quiet",     option_value::none,     "",     for_delta | for_check,  decides_view | decides_target,
     set_view<view::quiet>, ""},
    // --help and --version end the parsing: they run at once, whatever else is given.
    {"--help",      option_value::none,     "",     all_commands,           0,              ask_help,    nullptr},
    {"-h",          option_value::none,     "",     all_commands,           0,              ask_help,    nullptr},
    {"--version",   option_value::none,     "",     all_commands,           0,              ask_version, nullptr},
};
// clang-format on

// The operands that stand for something else than a file, as --help describes them.
struct operand_note {
    std::string_view term;
    std::string_view description;
};
constexpr operand_note operand_notes[] = {
    {"-", "as IMAGE, OLD or NEW: read that image from standard input"},
    {"--", "every later argument is a command or an image, not an option"},
};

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
    for (const command_spec &c : command_rows())
        if (word == c.word) return &c;
    return nullptr;
}

// The command that the first word names: a command word is that command; standard
// input ("-"), a word that holds "/" or ends in ".kds" (in any case), and any other
// existing file are the image of a report, so that a misspelt image file is named as
// missing rather than as an unknown command.
const command_spec *command_of_first_word(const char *word) {
    if (const command_spec *c = find_command(word)) return c;
    const std::string_view w(word);
    constexpr std::string_view image_ending = ".kds";
    const bool image_name = w.size() > image_ending.size() &&
                            strcasecmp(word + w.size() - image_ending.size(), image_ending.data()) == 0;
    struct stat status {};
    if (is_stdin_operand(word) || image_name || w.find('/') != std::string_view::npos || stat(word, &status) == 0)
        return find_command("report");
    return nullptr;
}

// An option as it was given, with what it decided and the view the line had after it,
// to check it against the command and the other options once all are known.
struct given_option {
    const option_spec *option;
    const char *arg;
    unsigned decided;
    view after;
};

// The order in which options that exclude each other are named: by the view they
// choose (-q first), then -o.
unsigned naming_order(const given_option &g) {
    return (g.decided & decides_view) != 0 ? static_cast<unsigned>(g.after) : 0x100;
}

// The one rule of options that decide the same. The same option with a value given
// again is given twice (found as it is given); two different options exclude each other
// (found once the command is known, the view first, then the target; an option given
// more than once counts as it was given last). Returns exit_ok or the usage error.
int given_twice(const std::vector<given_option> &given, const option_spec &next) {
    for (const given_option &g : given)
        if (g.option->set == next.set && next.value == option_value::required)
            return usage_error("%.*s is given twice", int(next.name.size()), next.name.data());
    return exit_ok;
}

int exclude_each_other(const std::vector<given_option> &given) {
    for (unsigned what : {unsigned(decides_view), unsigned(decides_target)}) {
        std::vector<const given_option *> deciding;
        for (std::size_t i = 0; i < given.size(); ++i) {
            const bool given_later = std::any_of(given.begin() + i + 1, given.end(), [&](const given_option &g) {
                return g.option->set == given[i].option->set;
            });
            if (!given_later && (given[i].decided & what) != 0) deciding.push_back(&given[i]);
        }
        if (deciding.size() < 2) continue;
        std::stable_sort(deciding.begin(), deciding.end(), [](const given_option *a, const given_option *b) {
            return naming_order(*a) < naming_order(*b);
        });
        const std::string_view a = deciding[0]->option->name, b = deciding[1]->option->name;
        return usage_error("%.*s and %.*s exclude each other", int(a.size()), a.data(), int(b.size()), b.data());
    }
    return exit_ok;
}

}  // namespace

std::span<const option_spec> option_rows() { return options; }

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
        if (int status = given_twice(given, *o); status != exit_ok) return status;
        if (!o->set(line, value))
            return usage_error("'%s' is not a value of %.*s", value, int(o->name.size()), o->name.data());
        if (o->commands == all_commands) return exit_ok;  // --help, --version
        // --color=auto chooses no view: the output does.
        const bool chose_view = o->set != set_colour || line.colour != colour_when::automatic;
        given.push_back({o, arg, chose_view ? o->decides : o->decides & ~unsigned(decides_view), line.view});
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
    if (c->one_stdin && std::count_if(line.operands.begin(), line.operands.end(), is_stdin_operand) > 1)
        return usage_error("only one image can come from standard input");
    if (int status = exclude_each_other(given); status != exit_ok) return status;
    line.run = c->run;
    return exit_ok;
}

namespace {

// The column where descriptions begin, after two spaces of indent.
constexpr std::size_t description_column = 11;

// One entry of the help: the term, then its description from the description column
// (a term too long for it stands on a line of its own), each further line indented.
void add_entry(std::string &help, std::string_view term, std::string_view description) {
    help += "  ";
    help += term;
    if (term.size() < description_column - 2)
        help.append(description_column - 2 - term.size(), ' ');
    else if (term.size() <= 16)
        help += "  ";
    else {
        help += '\n';
        help.append(description_column, ' ');
    }
    for (std::size_t start = 0;;) {
        const std::size_t end = description.find('\n', start);
        help += description.substr(start, end - start);
        help += '\n';
        if (end == std::string_view::npos) break;
        help.append(description_column, ' ');
        start = end + 1;
    }
}

// An option's term: its spellings with its value, "-o FILE, --output=FILE".
std::string term_of(const option_spec &o) {
    std::string term(o.name);
    if (o.value == option_value::required) {
        term += o.name.starts_with("--") ? '=' : ' ';
        term += o.value_name;
    }
    if (o.value == option_value::optional) {
        term += "[=";
        term += o.value_name;
        term += ']';
    }
    return term;
}

}  // namespace

std::string help_text() {
    std::string help;
    const char *lead = "usage: ";
    for (const command_spec &c : command_rows()) {
        for (std::size_t start = 0;;) {
            const std::size_t end = c.usage.find('\n', start);
            help += lead;
            help += c.usage.substr(start, end - start);
            help += '\n';
            lead = "       ";
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
    }
    help += '\n';
    for (const command_spec &c : command_rows()) add_entry(help, c.word, c.description);
    const std::span<const option_spec> rows = option_rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].description == nullptr || *rows[i].description == '\0') continue;
        std::string term = term_of(rows[i]);
        for (std::size_t k = i + 1; k < rows.size() && rows[k].description != nullptr && *rows[k].description == '\0'; ++k)
            term += ", " + term_of(rows[k]);
        add_entry(help, term, rows[i].description);
    }
    for (const operand_note &n : operand_notes) add_entry(help, n.term, n.description);
    help +=
        "\n"
        "Options may stand before or after the images.\n"
        "Exit status: 0 written, 1 the report could not be written, 2 bad usage or a bad image;\n"
        "delta with --exit-code or -q: 0 the same, 1 different, 2 anything went wrong.\n";
    return help;
}

int print_help(const command_line &) {
    std::fputs(help_text().c_str(), stdout);
    return standard_output_written("the help") ? exit_ok : exit_failed;
}

}  // namespace kds_cli
