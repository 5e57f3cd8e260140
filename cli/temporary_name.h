// The names of temporary files beside output targets, while they have them: a signal
// that ends the tool in that time removes the files with their names. A name is given under
// blocked signals, so that no signal comes between the file's name and its guard.
#pragma once

#include <string>

namespace kds_cli {

// Create a file under a fresh temporary name in `folder` (set into `name`). Returns its
// descriptor, or -1 with errno set.
int create_named(int folder, std::string &name);

// Give the unnamed file `fd` a fresh temporary name in `folder` (set into `name`).
// Returns whether it has one, with errno set when not.
bool link_named(int folder, int fd, std::string &name);

// The temporary name is gone (renamed or removed): a signal no longer removes it, and
// once no name is left signals take their own course again.
void release_name(const std::string &name);

// Every temporary name is gone, or belongs to another process (a worker that was given
// them as its parent's): signals take their own course again.
void release_names();

}  // namespace kds_cli
