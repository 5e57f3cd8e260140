// The identity of a file (device and inode), to tell when two names reach one file.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

namespace kds_cli {

struct file_identity {
    dev_t device = 0;
    ino_t inode = 0;
};

inline file_identity identity_of(const struct stat &status) { return {status.st_dev, status.st_ino}; }

inline bool operator==(const file_identity &a, const file_identity &b) {
    return a.device == b.device && a.inode == b.inode;
}

}  // namespace kds_cli
