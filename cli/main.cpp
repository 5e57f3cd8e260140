// kdsprint: prints the configuration report of an image file, or the delta report of
// two image files, through the print library.
#include "command_line.h"
#include "messages.h"

#include <malloc.h>

#include <cstdio>
#include <exception>
#include <new>

// Running out of memory anywhere is one line and the status of trouble, never an abort.
int main(int argc, char **argv) {
    // Memory freed on the heap stays the process's: a run ends soon after it frees the
    // image, and a worker of a batch uses it again for its next report, so giving it back
    // (and taking it again, page by page) would be work for nothing. Large blocks are
    // mapped of their own and given back as they are freed, whatever this says.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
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
