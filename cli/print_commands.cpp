// The report, delta and textconv commands.
#include "print_commands.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "api/report_entries.h"
#include "delta_views.h"
#include "image_check.h"
#include "image_input.h"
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
// target. `write` returns 1 when it wrote everything.
template <typename Write>
int write_output(const command_line &line, std::span<const file_identity> inputs, text_form form, Write write) {
    output_target target;
    if (int status = prepare_output(line.output, inputs, target); status != exit_ok) return status;
    text_output out;
    start_text_output(out, target.fd, form);
    bool written = write(out) == 1;
    written = finish_text_output(out) && written;
    return finish_output(target, written, out.reason);
}

// Let `write` write into a stream over `out`. 1 when it wrote everything.
template <typename Write>
int write_stream(text_output &out, Write write) {
    std::FILE *stream = open_text_stream(out);
    if (stream == nullptr) {
        out.reason = errno;
        return 0;
    }
    int written = write(stream);
    return std::fclose(stream) == 0 ? written : 0;
}

}  // namespace

int run_report(const command_line &line) {
    if (line.html && line.json) return usage_error("--html and --json exclude each other");
    loaded_image image;
    if (!load_image(line.operands[0], image)) return exit_usage;
    const file_identity inputs[] = {image.source};
    if (line.json || line.html)
        return write_output(line, inputs, text_form::report_bytes, [&](text_output &out) {
            return write_stream(out, [&](std::FILE *stream) {
                return write_report_view(line.html ? report_view::html : report_view::json, print_mode(line),
                                         image.image, line.operands[0], stream);
            });
        });
    const text_form form = utf8_text(line) ? text_form::utf8_lines : text_form::raw_text;
    bool raw_controls = false;
    const int status = write_output(line, inputs, form, [&](text_output &out) {
        const int written = kds::print_report_to_sink(print_mode(line), image.image, report_text_sink(out));
        raw_controls = out.raw_controls;
        return written;
    });
    if (raw_controls) say_raw_controls(line.operands[0]);
    return status;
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
        {line.json, "--json"},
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
    if (line.json) return delta_view::json;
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
    // The views keep their own charset; the delta report converts its charset only, as
    // its line ends and spaces tell its line forms apart.
    const text_form form =
        view != delta_view::report ? text_form::report_bytes
        : utf8_text(line)          ? text_form::utf8_charset
                                   : text_form::raw_text;
    // An image from standard input is named "-" in the title, its date and time left blank.
    auto compare_into = [&](std::FILE *stream) {
        return write_delta_view(view, print_mode(line), old_image.image, new_image.image, old_name, new_name, stream,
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
        status = write_output(line, inputs, form,
                              [&](text_output &out) { return write_stream(out, compare_into); });
    }
    // With --exit-code or --quiet, whatever went wrong is told apart from a difference.
    if (!line.exit_code && !line.quiet) return status;
    if (status != exit_ok) return exit_trouble;
    return reports_differ(tally) ? exit_differ : exit_ok;
}

int run_textconv(const command_line &line) {
    std::string text;
    file_identity source;
    if (!read_image_file(line.operands[0], text, source)) return exit_usage;
    const file_identity inputs[] = {source};
    std::string err;
    loaded_image image;
    image.image = parse_image_text(text, textconv_name, err);
    if (image.image == nullptr)
        return write_output(line, inputs, text_form::report_bytes,
                            [&](text_output &out) { return write_unloadable_image(out, err, text); });
    return write_output(line, inputs, text_form::utf8_lines, [&](text_output &out) {
        return kds::print_report_to_sink(0, image.image, report_text_sink(out));
    });
}

}  // namespace kds_cli
