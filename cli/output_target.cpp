// Output targets: a temporary file beside the target, renamed over it once the report
// is whole; standard output as it is; other files written in place.
#include "output_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

#include "image_input.h"
#include "messages.h"

namespace kds_cli {

namespace {

// ---------------------------------------------------------------------------------
// A temporary file that a signal must not leave behind
// ---------------------------------------------------------------------------------

char pending_temp[PATH_MAX];
volatile std::sig_atomic_t pending_temp_set = 0;

void remove_pending_temp(int sig) {
    if (pending_temp_set) unlink(pending_temp);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Remove `path` when a signal ends the tool; signals the caller ignores stay ignored.
void guard_temp(const std::string &path) {
    if (path.size() >= sizeof pending_temp) return;
    std::memcpy(pending_temp, path.c_str(), path.size() + 1);
    pending_temp_set = 1;
    for (int sig : {SIGHUP, SIGINT, SIGTERM, SIGPIPE, SIGXFSZ}) {
        struct sigaction old {};
        if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        struct sigaction guard {};
        guard.sa_handler = remove_pending_temp;
        sigemptyset(&guard.sa_mask);
        sigaction(sig, &guard, nullptr);
    }
}

void release_temp_guard() { pending_temp_set = 0; }

// ---------------------------------------------------------------------------------
// Names
// ---------------------------------------------------------------------------------

// The directory part of a path name ("." for a bare file name).
std::string directory_of(const std::string &path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Follow the symbolic links that `path` names until it names something else or
// nothing; a dangling link gives the name at which the file would be created.
bool follow_links(std::string &path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return true;
        char link[PATH_MAX];
        ssize_t n = readlink(path.c_str(), link, sizeof link);
        if (n < 0) return false;
        if (static_cast<std::size_t>(n) == sizeof link) {
            errno = ENAMETOOLONG;
            return false;
        }
        std::string to(link, static_cast<std::size_t>(n));
        path = to[0] == '/' ? to : directory_of(path) + "/" + to;
    }
    errno = ELOOP;
    return false;
}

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
// The temporary file
// ---------------------------------------------------------------------------------

// Create the temporary file in `directory`. A file that replaces `existing` takes its
// owner and permission bits; a new one those a new file would get.
int create_temporary(output_target &target, const std::string &directory, const struct stat *existing) {
    target.temp_path = directory + "/.kdsprint-XXXXXX";
    int fd = mkostemp(target.temp_path.data(), O_CLOEXEC);
    if (fd < 0) return cannot("create", target.shown, errno);
    target.fd = fd;
    target.temporary = true;
    guard_temp(target.temp_path);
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

// Sync the finished temporary file and rename it over the target.
int move_into_place(output_target &target) {
    int fd = target.fd;
    target.fd = -1;
    if (fsync(fd) != 0) {
        int reason = errno;
        close(fd);
        return cannot("write", target.shown, reason);
    }
    if (close(fd) != 0) return cannot("write", target.shown, errno);
    if (std::rename(target.temp_path.c_str(), target.final_path.c_str()) != 0)
        return cannot("replace", target.shown, errno);
    target.temporary = false;
    release_temp_guard();
    // Make the rename itself lasting; a directory that cannot be synced is no failure.
    int dir = open(directory_of(target.final_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return exit_ok;
}

}  // namespace

output_target::~output_target() {
    if (fd >= 0 && kind != target_kind::standard_output) close(fd);
    if (temporary) {
        unlink(temp_path.c_str());
        release_temp_guard();
    }
}

bool names_standard_output(const char *name) { return name == nullptr || is_stdin_operand(name); }

int prepare_output(const char *name, std::span<const file_identity> inputs, output_target &target) {
    struct stat status {};
    if (names_standard_output(name)) {
        target.kind = target_kind::standard_output;
        target.shown = "standard output";
        if (fstat(STDOUT_FILENO, &status) == 0 && is_input(status, inputs))
            return refuse_input("standard output");
        target.fd = STDOUT_FILENO;
        return exit_ok;
    }
    target.shown = name;
    bool exists = stat(name, &status) == 0;
    if (exists && is_input(status, inputs)) return refuse_input(name);
    if (exists && S_ISREG(status.st_mode) && is_image_file(name)) {
        say("%s is an image file; refusing to overwrite it", name);
        return exit_usage;
    }
    if (exists && !S_ISREG(status.st_mode)) {
        target.kind = target_kind::in_place;
        target.fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        return target.fd >= 0 ? exit_ok : cannot("write", target.shown, errno);
    }
    target.kind = target_kind::replaced_file;
    target.final_path = name;
    if (!follow_links(target.final_path)) return cannot("write", target.shown, errno);
    // A file the user may not write is not replaced behind its back.
    if (exists && faccessat(AT_FDCWD, target.final_path.c_str(), W_OK, AT_EACCESS) != 0)
        return cannot("write", target.shown, errno);
    return create_temporary(target, directory_of(target.final_path), exists ? &status : nullptr);
}

int finish_output(output_target &target, bool written, int reason) {
    if (!written) return cannot("write", target.shown, reason);
    switch (target.kind) {
        case target_kind::standard_output: break;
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
