// The check command: prints what the check of each image finds.
#include "check_command.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "image_check.h"
#include "image_input.h"
#include "messages.h"

namespace kds_cli {

int run_check(const command_line &line) {
    if (std::count_if(line.operands.begin(), line.operands.end(), is_stdin_operand) > 1)
        return usage_error("only one image can come from standard input");
    int status = check_clean;
    for (const char *operand : line.operands) {
        const char *label = operand_label(operand);
        std::string text;
        file_identity source;
        if (!read_image_file(operand, text, source)) {
            status = check_not_loaded;
            continue;
        }
        const text_check c = check_image_text(text, label);
        if (c.status == check_not_loaded) say("%s", c.load_error.c_str());
        if (!line.quiet)
            for (const check_finding &f : c.findings) std::printf("%s\n", finding_text(label, f).c_str());
        status = std::max(status, c.status);
    }
    // Findings that could not be written are trouble, not a finding.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        say("cannot write the findings: %s", std::strerror(errno));
        return check_not_loaded;
    }
    return status;
}

}  // namespace kds_cli
