// The report, delta and textconv commands.
#include "print_commands.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "api/report_entries.h"
#include "delta_views.h"
#include "image_check.h"
#include "image_input.h"
#include "message_text.h"
#include "messages.h"
#include "output_target.h"
#include "report_views.h"
#include "unloadable_image.h"

namespace kds_cli {

namespace {

int print_mode(const command_line &line) { return line.short_report ? 1 : 0; }

// The report's own bytes hold control characters of an image's values as they are: a
// name with CR LF can make a line of its own. Say so, once for the image.
void say_raw_controls(const char *operand) {
    say("%s: values of the image hold control characters, written as they are; 'kdsprint check %s' lists them",
        operand_label(operand), operand);
}

// Whether the plain text goes out in UTF-8 (--utf8, --raw, or decided by the output).
bool utf8_text(const command_line &line) {
    return utf8_wanted(line.text, !names_standard_output(line.output));
}

// Set up the target of -o, let `write` write the text in `form` to it, and finish the
// target. `write` returns true when it wrote everything. `room`: storage the run no longer
// needs (an image's text once parsed), for the output's block.
template <typename Write>
int write_output(const command_line &line, std::span<const file_identity> inputs, text_form form, Write write,
                 std::string room = {}) {
    output_target target;
    const int prepared = line.output_fd >= 0 ? use_output_descriptor(line.output, line.output_fd, target)
                                             : prepare_output(line.output, inputs, target);
    if (prepared != exit_ok) return prepared;
    text_output out;
    start_text_output(out, target.fd, form, std::move(room));
    bool written = write(out);
    written = finish_text_output(out) && written;
    return finish_output(target, written, out.reason);
}

// Let `write` write into a stream over `out`. True when it wrote everything.
template <typename Write>
bool write_stream(text_output &out, Write write) {
    std::FILE *stream = open_text_stream(out);
    if (stream == nullptr) {
        out.reason = errno;
        return false;
    }
    const bool written = write(stream);
    return std::fclose(stream) == 0 && written;
}

}  // namespace

int run_report(const command_line &line) {
    loaded_image image;
    if (!load_image(line.operands[0], image)) return exit_usage;
    const file_identity inputs[] = {image.source};
    if (line.view != view::plain)
        return write_output(
            line, inputs, text_form::report_bytes,
            [&](text_output &out) {
                return write_stream(out, [&](std::FILE *stream) {
                    return write_report_view(line.view, print_mode(line), image.image, line.operands[0], stream);
                });
            },
            std::move(image.room));
    const text_form form = utf8_text(line) ? text_form::utf8_lines : text_form::raw_text;
    bool raw_controls = false;
    const int status = write_output(
        line, inputs, form,
        [&](text_output &out) {
            const bool written = kds::print_report_to_sink(print_mode(line), image.image, report_text_sink(out));
            raw_controls = out.raw_controls;
            return written;
        },
        std::move(image.room));
    if (raw_controls) say_raw_controls(line.operands[0]);
    return status;
}

namespace {

// The delta's view: as chosen, but the plain text and the colour view by --color's
// WHEN: colour where it is wanted, on a terminal that is standard output or when asked.
view view_of(const command_line &line) {
    if (line.view != view::plain && line.view != view::colour) return line.view;
    const bool colour = colour_wanted(line.colour, !names_standard_output(line.output), isatty(STDOUT_FILENO) == 1,
                                      std::getenv("NO_COLOR"));
    return colour ? view::colour : view::plain;
}

}  // namespace

int run_delta(const command_line &line) {
    const char *old_name = line.operands[0];
    const char *new_name = line.operands[1];
    loaded_image old_image, new_image;
    // Both images are loaded, so that the errors of both are told in one run.
    const bool old_loaded = load_image(old_name, old_image);
    if (!load_image(new_name, new_image) || !old_loaded) return exit_usage;  // 2, as for trouble
    const view shown = view_of(line);
    delta_tally tally;
    // The views keep their own charset; the delta report converts its charset only, as
    // its line ends and spaces tell its line forms apart.
    const text_form form =
        shown != view::plain ? text_form::report_bytes
        : utf8_text(line)    ? text_form::utf8_charset
                             : text_form::raw_text;
    // An image from standard input is named "-" in the title, its date and time left blank.
    // The title names the files with their control characters as '?', so that a name
    // cannot act on a terminal or split the title.
    const std::string old_title = name_in_title(old_name), new_title = name_in_title(new_name);
    kds::delta_form plain{.old_title = old_title.c_str(), .new_title = new_title.c_str()};
    auto compare_into = [&](std::FILE *stream) {
        return write_delta_view(shown, print_mode(line), old_image.image, new_image.image, old_name, new_name, stream,
                                tally, plain);
    };
    int status = exit_ok;
    if (shown == view::quiet) {
        if (!compare_into(nullptr)) {
            say("cannot compare %s and %s", operand_label(old_name), operand_label(new_name));
            status = exit_trouble;
        }
    } else {
        const file_identity inputs[] = {old_image.source, new_image.source};
        status = write_output(
            line, inputs, form,
            [&](text_output &out) {
                // Text for a terminal or in UTF-8 tells the delta report's line ends from a name's.
                plain.value_line_ends_masked = out.form != text_form::report_bytes;
                return write_stream(out, compare_into);
            },
            std::move(old_image.room));
        if (shown == view::plain && form == text_form::raw_text) {
            if (tally.old_controls) say_raw_controls(old_name);
            if (tally.new_controls && (!tally.old_controls || std::strcmp(old_name, new_name) != 0))
                say_raw_controls(new_name);
        }
    }
    return delta_exit_status(line.exit_code || line.view == view::quiet, status, reports_differ(tally));
}

int delta_exit_status(bool by_difference, int written_status, bool reports_differ) {
    // Whatever went wrong is told apart from a difference.
    if (!by_difference) return written_status;
    if (written_status != exit_ok) return exit_trouble;
    return reports_differ ? exit_differ : exit_ok;
}

int run_textconv(const command_line &line) {
    image_text file;
    file_identity source;
    if (!read_image_file(line.operands[0], file, source)) return exit_usage;
    const file_identity inputs[] = {source};
    const std::string_view text = file.view();
    accs_load_errors errors;
    loaded_image image;
    image.image = accs_parse_image_errors(text.data(), text.size(), &errors);
    if (image.image == nullptr)
        return write_output(line, inputs, text_form::report_bytes,
                            [&](text_output &out) {
                                write_unloadable_image(out, load_failure_line(errors), text);
                                return true;
                            });
    return write_output(
        line, inputs, text_form::utf8_lines,
        [&](text_output &out) { return kds::print_report_to_sink(0, image.image, report_text_sink(out)); },
        std::move(file.read));
}

}  // namespace kds_cli
