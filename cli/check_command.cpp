// The check command: prints what the check of each image finds.
#include "check_command.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "image_check.h"
#include "image_input.h"
#include "message_text.h"
#include "messages.h"

namespace kds_cli {

int run_check(const command_line &line) {
    int status = check_clean;
    for (const char *operand : line.operands) {
        const char *label = operand_label(operand);
        image_text text;
        file_identity source;
        if (!read_image_file(operand, text, source)) {
            status = check_not_loaded;
            continue;
        }
        const text_check c = check_image_text(text.view());
        say_load_errors(label, c.errors);
        if (line.view != view::quiet)
            for (const check_finding &f : c.findings)
                std::printf("%s\n", shown_text(finding_text(label, f, severity::warning)).c_str());
        status = std::max(status, c.status);
    }
    // Findings that could not be written are trouble, not a finding.
    return standard_output_written("the findings") ? status : check_not_loaded;
}

}  // namespace kds_cli
