// The report and delta commands.
#include "print_commands.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <span>

#include "delta_views.h"
#include "image_input.h"
#include "kdsprint.h"
#include "messages.h"
#include "output_target.h"

namespace kds_cli {

namespace {

int print_mode(const command_line &line) { return line.short_report ? 1 : 0; }

// Let `print` write the report into the file it is given, and put that file in place.
// The errno a failed call leaves is the system's reason for its failure.
template <typename Print>
int write_report(const command_line &line, std::span<const file_identity> inputs, Print print) {
    output_target target;
    if (int status = prepare_output(line.output, inputs, target); status != exit_ok) return status;
    errno = 0;
    int written = print(target.write_path.c_str());
    int reason = errno;
    return finish_output(target, written != 0, reason);
}

}  // namespace

int run_report(const command_line &line) {
    loaded_image image;
    if (!load_image(line.operands[0], image)) return exit_usage;
    const file_identity inputs[] = {image.source};
    return write_report(line, inputs, [&](const char *report_name) {
        return PrintKDS(print_mode(line), image.image, report_name);
    });
}

namespace {

// The options that choose the form of the delta exclude each other; --quiet, which
// writes nothing, excludes them and -o. Returns exit_ok or the usage error.
int check_delta_options(const command_line &line) {
    struct form_option {
        bool given;
        const char *name;
    };
    const form_option forms[] = {
        {line.colour != colour_when::automatic, "--color"},
        {line.html, "--html"},
        {line.stat, "--stat"},
    };
    const char *chosen = nullptr;
    for (const form_option &f : forms) {
        if (!f.given) continue;
        if (chosen != nullptr) return usage_error("%s and %s exclude each other", chosen, f.name);
        chosen = f.name;
    }
    if (line.quiet && line.output != nullptr) return usage_error("-q and -o exclude each other");
    if (line.quiet && chosen != nullptr) return usage_error("-q and %s exclude each other", chosen);
    return exit_ok;
}

delta_view view_of(const command_line &line) {
    if (line.quiet) return delta_view::none;
    if (line.html) return delta_view::html;
    if (line.stat) return delta_view::stat;
    // Colour where it is wanted: on a terminal that is standard output, or when asked.
    const bool colour = colour_wanted(line.colour, !names_standard_output(line.output), isatty(STDOUT_FILENO) == 1,
                                      std::getenv("NO_COLOR"));
    return colour ? delta_view::colour : delta_view::report;
}

}  // namespace

int run_delta(const command_line &line) {
    const char *old_name = line.operands[0];
    const char *new_name = line.operands[1];
    if (is_stdin_operand(old_name) && is_stdin_operand(new_name))
        return usage_error("only one image can come from standard input");
    if (int status = check_delta_options(line); status != exit_ok) return status;
    loaded_image old_image, new_image;
    if (!load_image(old_name, old_image) || !load_image(new_name, new_image)) return exit_usage;  // 2, as for trouble
    const delta_view view = view_of(line);
    delta_tally tally;
    // An image from standard input is named "-" in the title, with no date and time.
    auto compare_into = [&](const char *path) {
        return write_delta_view(view, print_mode(line), old_image.image, new_image.image, old_name, new_name, path,
                                tally);
    };
    int status = exit_ok;
    if (view == delta_view::none) {
        if (compare_into(nullptr) != 1) {
            say("cannot compare %s and %s", operand_label(old_name), operand_label(new_name));
            status = exit_trouble;
        }
    } else {
        const file_identity inputs[] = {old_image.source, new_image.source};
        status = write_report(line, inputs, compare_into);
    }
    // With --exit-code or --quiet, whatever went wrong is told apart from a difference.
    if (!line.exit_code && !line.quiet) return status;
    if (status != exit_ok) return exit_trouble;
    return reports_differ(tally) ? exit_differ : exit_ok;
}

}  // namespace kds_cli
