// Output targets: a temporary file beside the target, renamed over it once the report
// is whole; standard output and named descriptors as they are; other files written in
// place.
#include "output_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "image_input.h"
#include "messages.h"
#include "target_path.h"
#include "temporary_name.h"

namespace kds_cli {

namespace {

bool is_input(const struct stat &status, std::span<const file_identity> inputs) {
    return S_ISREG(status.st_mode) &&
           std::find(inputs.begin(), inputs.end(), identity_of(status)) != inputs.end();
}

int refuse_input(const char *shown) {
    say("%s is one of the images; refusing to overwrite it", shown);
    return exit_usage;
}

int cannot(const char *what, const std::string &shown, int reason) {
    if (reason != 0)
        say("cannot %s %s: %s", what, shown.c_str(), std::strerror(reason));
    else
        say("cannot %s %s", what, shown.c_str());
    return exit_failed;
}

// ---------------------------------------------------------------------------------
// Descriptors
// ---------------------------------------------------------------------------------

// Write through descriptor `fd`, which the tool was given open for writing.
int use_descriptor(output_target &target, int fd, std::span<const file_identity> inputs) {
    target.kind = target_kind::descriptor;
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) return cannot("write", target.shown, EBADF);
    struct stat status {};
    if (fstat(fd, &status) == 0 && is_input(status, inputs)) return refuse_input(target.shown.c_str());
    target.fd = fd;
    return exit_ok;
}

// ---------------------------------------------------------------------------------
// The temporary file
// ---------------------------------------------------------------------------------

// Say why the tool does not replace the target, which a redirection writes in place.
int advise_redirection(const output_target &target, const char *refusal, const char *why, int status) {
    say("%s %s: %s; to write it in place, redirect the output: > %s", refusal, target.shown.c_str(), why,
        target.shown.c_str());
    return status;
}

// Create the temporary file in the target's folder: unnamed where the file system
// allows, else under a temporary name. A file that replaces `existing` takes its owner
// and permission bits; a new one those a new file would get.
int create_temporary(output_target &target, const struct stat *existing) {
    int fd = -1;
    errno = EOPNOTSUPP;
    // An unnamed file is given its name through /proc where the kernel does not let a
    // user link a descriptor.
    if (access("/proc/self/fd", X_OK) == 0) fd = openat(target.folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
        fd = create_named(target.folder, target.temp_name);
    if (fd < 0) {
        int reason = errno;
        // The folder forbids a new file, though the file itself may be written.
        if (reason == EACCES && existing != nullptr)
            return advise_redirection(target, "cannot replace", "its folder is not writable to you, though the file is",
                                      exit_failed);
        return cannot("create", target.shown, reason);
    }
    target.fd = fd;
    mode_t mode;
    if (existing != nullptr) {
        // Taking another owner needs privileges; without them the file stays the user's.
        if (fchown(fd, existing->st_uid, existing->st_gid) != 0) {
        }
        mode = existing->st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(fd, mode) != 0) return cannot("create", target.shown, errno);
    return exit_ok;
}

// Sync the finished temporary file, give it a name if it has none, and rename it over
// the target.
int move_into_place(output_target &target) {
    int fd = target.fd;
    if (fsync(fd) != 0) return cannot("write", target.shown, errno);
    if (target.temp_name.empty() && !link_named(target.folder, fd, target.temp_name))
        return cannot("replace", target.shown, errno);
    target.fd = -1;
    if (close(fd) != 0) return cannot("write", target.shown, errno);
    if (renameat(target.folder, target.temp_name.c_str(), target.folder, target.name.c_str()) != 0)
        return cannot("replace", target.shown, errno);
    target.temp_name.clear();
    release_name();
    // Make the rename itself lasting; a folder that cannot be synced is no failure.
    int dir = openat(target.folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return exit_ok;
}

}  // namespace

output_target::~output_target() {
    if (fd >= 0 && kind != target_kind::descriptor) close(fd);
    if (!temp_name.empty()) unlinkat(folder, temp_name.c_str(), 0);
    release_name();
    if (folder >= 0) close(folder);
}

bool names_standard_output(const char *name) { return name == nullptr || is_stdin_operand(name); }

int prepare_output(const char *name, std::span<const file_identity> inputs, output_target &target) {
    if (names_standard_output(name)) {
        target.shown = "standard output";
        return use_descriptor(target, STDOUT_FILENO, inputs);
    }
    target.shown = name;
    target_path found;
    if (int status = find_target(name, found); status != exit_ok) return status;
    target.folder = found.folder;
    target.name = found.name;
    if (found.descriptor >= 0) return use_descriptor(target, found.descriptor, inputs);
    const struct stat &status = found.status;
    if (found.exists && is_input(status, inputs)) return refuse_input(name);
    if (found.exists && S_ISREG(status.st_mode) && is_image_file(name)) {
        say("%s is an image file; refusing to overwrite it", name);
        return exit_usage;
    }
    if (found.exists && !S_ISREG(status.st_mode)) {
        target.kind = target_kind::in_place;
        target.fd = openat(target.folder, target.name.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        return target.fd >= 0 ? exit_ok : cannot("write", target.shown, errno);
    }
    target.kind = target_kind::replaced_file;
    if (found.exists) {
        // A file the user may not write is not replaced behind its back.
        if (faccessat(target.folder, target.name.c_str(), W_OK, AT_EACCESS) != 0)
            return cannot("write", target.shown, errno);
        // Nor is a file of another user, which the new file would take from its owner.
        if (status.st_uid != geteuid() && geteuid() != 0)
            return advise_redirection(target, "refusing to replace", "it belongs to another user and would become yours",
                                      exit_usage);
    }
    return create_temporary(target, found.exists ? &status : nullptr);
}

int finish_output(output_target &target, bool written, int reason) {
    if (!written) return cannot("write", target.shown, reason);
    switch (target.kind) {
        case target_kind::descriptor: break;
        case target_kind::replaced_file: return move_into_place(target);
        case target_kind::in_place: {
            int fd = target.fd;
            target.fd = -1;
            if (close(fd) != 0) return cannot("write", target.shown, errno);
            break;
        }
    }
    return exit_ok;
}

}  // namespace kds_cli
