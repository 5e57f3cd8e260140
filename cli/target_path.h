// The file that -o names, found by following its symbolic links one at a time, each
// from the folder that holds it. In a shared folder (sticky and writable by all, such
// as /tmp) a link is followed only when it belongs to the user running the tool or to
// the folder's owner: a link that another user planted there does not choose the file
// that the tool replaces.
#pragma once

#include <sys/stat.h>

#include <string>

namespace kds_cli {

struct target_path {
    int folder = -1;         // the folder that holds the target, opened as a path only
    std::string name;        // the target's name in that folder
    bool exists = false;     // whether the target exists (`status` is then its own)
    struct stat status {};
    int descriptor = -1;     // the tool's own descriptor that the name reaches (/dev/stdout)
};

// Find the target that `name` reaches. Returns exit_ok with `found.folder` open for the
// caller to close, or the exit status after saying why not.
int find_target(const char *name, target_path &found);

}  // namespace kds_cli
