// Where a report goes. The print library writes the file it is given; the tool chooses
// that file so that a report that fails part-way never destroys the one that stood there:
// - standard output (no -o, or -o -): a temporary file, copied out once it is whole;
// - a regular file, or a name where no file is yet: a temporary file in the target's
//   directory, synced and renamed over the target once it is whole (symbolic links are
//   followed, an existing file keeps its permission bits);
// - any other file (a device, a pipe, a terminal): written in place.
#pragma once

#include <span>
#include <string>

#include "file_identity.h"

namespace kds_cli {

enum class target_kind { standard_output, replaced_file, in_place };

struct output_target {
    target_kind kind = target_kind::standard_output;
    std::string shown;        // the target as messages name it
    std::string final_path;   // the file replaced once the report is whole
    std::string write_path;   // the file the print library writes
    bool temporary = false;   // write_path is a temporary file this tool created
    int temp_fd = -1;         // open on the temporary file until it is finished

    output_target() = default;
    output_target(const output_target &) = delete;
    output_target &operator=(const output_target &) = delete;
    ~output_target();  // removes a temporary file that was not moved into place
};

// Whether -o names standard output: not given, or "-".
bool names_standard_output(const char *name);

// Set up the target named by -o (null or "-": standard output). A regular file that is
// one of `inputs` is refused. Returns exit_ok, or the exit status after saying why not.
int prepare_output(const char *name, std::span<const file_identity> inputs, output_target &target);

// Once the print library has written write_path: sync it and put it in place, or copy it
// to standard output. `written` is the library's result and `reason` the errno it left;
// a failed report leaves the target as it was. Returns the exit status.
int finish_output(output_target &target, bool written, int reason);

}  // namespace kds_cli
