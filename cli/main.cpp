// kdsprint: prints the configuration report of an image file, or the delta report of
// two image files, through the print library.
#include "command_line.h"
#include "messages.h"

int main(int argc, char **argv) {
    kds_cli::command_line line;
    if (int status = kds_cli::parse_command_line(argc, argv, line); status != kds_cli::exit_ok) return status;
    return line.run(line);
}
