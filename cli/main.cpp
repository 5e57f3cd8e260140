// kdsprint: prints the configuration report of an image file, or the delta report of
// two image files, through the print library.
#include "command_line.h"
#include "messages.h"

#include <cstdio>
#include <exception>
#include <new>

// Running out of memory anywhere is one line and the status of trouble, never an abort.
int main(int argc, char **argv) {
    try {
        kds_cli::command_line line;
        if (int status = kds_cli::parse_command_line(argc, argv, line); status != kds_cli::exit_ok) return status;
        return line.run(line);
    } catch (const std::bad_alloc &) {
        std::fputs("kdsprint: out of memory\n", stderr);  // without a message buffer of its own
    } catch (const std::exception &e) {
        kds_cli::say("%s", e.what());
    }
    return kds_cli::exit_usage;
}
