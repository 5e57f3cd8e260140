// The report, delta and textconv commands.
#include "print_commands.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "api/report_entries.h"
#include "image_input.h"
#include "messages.h"
#include "output_target.h"
#include "unloadable_image.h"

namespace kds_cli {

namespace {

int print_mode(const command_line &line) { return line.short_report ? 1 : 0; }

// Whether the plain text goes out in UTF-8 (--utf8, --raw, or decided by the output).
bool utf8_text(const command_line &line) {
    return utf8_wanted(line.text, !names_standard_output(line.output), isatty(STDOUT_FILENO) == 1,
                       locale_charset());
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
    loaded_image image;
    if (!load_image(line.operands[0], image)) return exit_usage;
    const file_identity inputs[] = {image.source};
    const text_form form = utf8_text(line) ? text_form::utf8_lines : text_form::report_bytes;
    return write_output(line, inputs, form, [&](text_output &out) {
        return kds::print_report_to_sink(print_mode(line), image.image, report_text_sink(out));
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
    const bool view = line.html || colour;
    // The views keep their own charset; the delta report converts its charset only, as
    // its line ends and spaces tell its line forms apart.
    const text_form form = !view && utf8_text(line) ? text_form::utf8_charset : text_form::report_bytes;
    // An image from standard input is named "-" in the title, with no date and time.
    return write_output(line, inputs, form, [&](text_output &out) {
        return write_stream(out, [&](std::FILE *stream) {
            if (view)
                return write_delta_view(line.html ? delta_view::html : delta_view::colour, print_mode(line),
                                        old_image.image, new_image.image, old_name, new_name, stream);
            return kds::print_delta_to_stream(print_mode(line), old_image.image, new_image.image, old_name,
                                              new_name, stream);
        });
    });
}

int run_textconv(const command_line &line) {
    std::string text;
    file_identity source;
    if (!read_image_file(line.operands[0], text, source)) return exit_usage;
    const file_identity inputs[] = {source};
    char err[512] = "";
    loaded_image image;
    image.image = accs_parse_image(text.data(), text.size(), textconv_name, err, sizeof err);
    if (image.image == nullptr)
        return write_output(line, inputs, text_form::report_bytes,
                            [&](text_output &out) { return write_unloadable_image(out, err, text); });
    return write_output(line, inputs, text_form::utf8_lines, [&](text_output &out) {
        return kds::print_report_to_sink(0, image.image, report_text_sink(out));
    });
}

}  // namespace kds_cli
