// The report and delta commands.
#include "print_commands.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <span>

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

int run_delta(const command_line &line) {
    const char *old_name = line.operands[0];
    const char *new_name = line.operands[1];
    if (is_stdin_operand(old_name) && is_stdin_operand(new_name))
        return usage_error("only one image can come from standard input");
    if (line.html && line.colour != colour_when::automatic)
        return usage_error("--color and --html exclude each other");
    loaded_image old_image, new_image;
    if (!load_image(old_name, old_image) || !load_image(new_name, new_image)) return exit_usage;
    const file_identity inputs[] = {old_image.source, new_image.source};
    // A view of the delta in place of the report: the page, or colour where it is wanted.
    const bool colour = colour_wanted(line.colour, !names_standard_output(line.output), isatty(STDOUT_FILENO) == 1,
                                      std::getenv("NO_COLOR"));
    // An image from standard input is named "-" in the title, with no date and time.
    return write_report(line, inputs, [&](const char *report_name) {
        if (line.html || colour)
            return write_delta_view(line.html ? delta_view::html : delta_view::colour, print_mode(line),
                                    old_image.image, new_image.image, old_name, new_name, report_name);
        return PrintDeltaKDS(print_mode(line), old_image.image, new_image.image, old_name, new_name, report_name);
    });
}

}  // namespace kds_cli
