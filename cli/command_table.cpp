// The commands of the kdsprint tool: one row each.
#include "check_command.h"
#include "command_line.h"
#include "print_commands.h"

namespace kds_cli {

namespace {

// clang-format off
constexpr command_spec commands[] = {
    {.word = "report", .bit = for_report, .min_operands = 1, .max_operands = 1,
     .count_problem = "report takes one image file", .one_stdin = false, .run = run_report,
     .usage = "kdsprint [report] IMAGE [-o FILE] [--short]\n"
              "                        [--utf8 | --raw | --json | --html | --compact]",
     .description = "print the configuration report of the image file IMAGE, in UTF-8 on\n"
                    "standard output (kdsprint IMAGE | grep WORD); a first word that is no\n"
                    "command but holds /, ends in .kds or names a file is an IMAGE"},
    {.word = "delta", .bit = for_delta, .min_operands = 2, .max_operands = 2,
     .count_problem = "delta takes two image files, OLD and NEW", .one_stdin = true, .run = run_delta,
     .usage = "kdsprint delta OLD NEW [-o FILE] [--short] [--utf8 | --raw]\n"
              "                       [--color[=WHEN] | --html | --json | --stat] [--exit-code] [-q]",
     .description = "print the lines in which the reports of OLD and NEW differ"},
    {.word = "textconv", .bit = for_textconv, .min_operands = 1, .max_operands = 1,
     .count_problem = "textconv takes one image file", .one_stdin = false, .run = run_textconv,
     .usage = "kdsprint textconv IMAGE",
     .description = "print the report of IMAGE as --utf8 text, for git's diff; an image\n"
                    "that does not load gives one line with the reason, then the first\n"
                    "2000 lines of the file's text (exit 0)"},
    {.word = "check", .bit = for_check, .min_operands = 1, .max_operands = any_count,
     .count_problem = "check takes one or more image files", .one_stdin = true, .run = run_check,
     .usage = "kdsprint check IMAGE... [-q]",
     .description = "list, as FILE:LINE:COLUMN: what, what the image files set that the\n"
                    "report never reads or cannot show as meant: records of tables or\n"
                    "indexes it never reads, no report language, control characters in\n"
                    "strings, coded values it has no text for (exit 1 when there is\n"
                    "something, 2 when an image does not load)"},
    {.word = "help", .bit = for_help, .min_operands = 0, .max_operands = 0,
     .count_problem = "help takes no operands", .one_stdin = false, .run = print_help,
     .usage = "kdsprint help | --help | --version",
     .description = "print this help"},
};
// clang-format on

}  // namespace

// The span views the constexpr array, which lives for the whole run, so callers may keep the
// pointers and string_views it yields. parse_command_line finds a command word by a linear search
// of these rows, and a first word that is an image goes to the row whose word is "report", so that
// word must stay. Each row's bit must match the masks in the option table, since an option whose
// mask lacks the bit is refused as not applying. help_text walks the rows twice, first for the
// usage lines, then for the descriptions, in row order.
std::span<const command_spec> command_rows() { return commands; }

}  // namespace kds_cli
