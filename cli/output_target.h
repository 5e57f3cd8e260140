// Where a report goes. The tool writes the report through a file descriptor, chosen so
// that a report that fails part-way never destroys a file that stood there:
// - standard output (no -o, or -o -), and a descriptor the tool was given by name
//   (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N): written as the report is
//   rendered, with no temporary file and without reopening it (a file opened with >>
//   keeps its text); a report that fails part-way leaves what was written;
// - a regular file, or a name where no file is yet: a temporary file in the target's
//   folder, unnamed where the file system allows, synced, and renamed over the target
//   once it is whole (an existing file keeps its permission bits);
// - any other file (a device, a pipe, a terminal): opened and written in place.
// Symbolic links are followed by the tool itself, one at a time; in a shared folder
// (sticky and world-writable, such as /tmp) only a link of the user or of the folder's
// owner is followed. A user who is not root does not replace a file of another user,
// which would become the user's.
#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "file_identity.h"

namespace kds_cli {

enum class target_kind { descriptor, replaced_file, in_place };

struct output_target {
    target_kind kind = target_kind::descriptor;
    std::string shown;      // the target as messages name it
    int folder = -1;        // the folder of the replaced file (opened as a path only)
    std::string name;       // the replaced file's name in that folder
    std::string temp_name;  // the temporary file's name in that folder, once it has one
    int fd = -1;            // where the report is written; a descriptor target is not closed
    bool folder_shared = false;  // the folder belongs to a folder_set, which closes it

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

// The folders of the targets of a run of many reports, each opened once (a path only),
// so that a run holds one descriptor per folder and not per report.
struct folder_set {
    std::vector<std::pair<file_identity, int>> open;

    folder_set() = default;
    folder_set(const folder_set &) = delete;
    folder_set &operator=(const folder_set &) = delete;
    ~folder_set();
    // The descriptor of `folder`'s folder in the set: `folder` itself when it is new,
    // else the one the set holds (and `folder` is closed).
    int keep(int folder);
};

// As prepare_output, for a run of many reports: the folder is taken into `shared`, and a
// temporary file is named from the start, so that a worker process opens it by name.
int prepare_output(const char *name, std::span<const file_identity> inputs, output_target &target,
                   folder_set *shared);

// Write through `fd`, a descriptor given open for writing (a target that a run of many
// reports set up), naming it `shown` in messages.
int use_output_descriptor(const char *shown, int fd, output_target &target);

// Once the report is written to fd: sync the temporary file and put it in place, or
// close the file written in place. `written` says whether the report was written whole
// and `reason` is the errno of a failed write; a failed report leaves a replaced file as
// it was. Returns the exit status.
int finish_output(output_target &target, bool written, int reason);

}  // namespace kds_cli
