// Where a report goes. The tool writes the report through a file descriptor, chosen so
// that a report that fails part-way never destroys a file that stood there:
// - standard output (no -o, or -o -): written as the report is rendered, with no
//   temporary file and without reopening it (a file opened with >> keeps its text); a
//   report that fails part-way leaves what was written;
// - a regular file, or a name where no file is yet: a temporary file in the target's
//   directory, synced and renamed over the target once it is whole (symbolic links are
//   followed, an existing file keeps its permission bits);
// - any other file (a device, a pipe, a terminal): opened and written in place.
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
    std::string temp_path;    // the temporary file written in its place
    bool temporary = false;   // temp_path is a temporary file this tool created
    int fd = -1;              // where the report is written; standard output is not closed

    output_target() = default;
    output_target(const output_target &) = delete;
    output_target &operator=(const output_target &) = delete;
    ~output_target();  // removes a temporary file that was not moved into place
};

// Whether -o names standard output: not given, or "-".
bool names_standard_output(const char *name);

// Set up the target named by -o (null or "-": standard output) and its fd. A regular
// file that is one of `inputs` is refused. Returns exit_ok, or the exit status after
// saying why not.
int prepare_output(const char *name, std::span<const file_identity> inputs, output_target &target);

// Once the report is written to fd: sync the temporary file and put it in place, or
// close the file written in place. `written` says whether the report was written whole
// and `reason` is the errno of a failed write; a failed report leaves a replaced file as
// it was. Returns the exit status.
int finish_output(output_target &target, bool written, int reason);

}  // namespace kds_cli
