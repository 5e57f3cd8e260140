// Preloaded into the tool by the tests of its output file: it sends the tool a signal
// at a chosen moment of a replaced file's life, and can take away unnamed files.
//   KDS_SIGNAL_AT_WRITE=N   signal N at the first write into a regular file
//   KDS_SIGNAL_AT_RENAME=N  signal N when the finished file is renamed over the target
//   KDS_NO_TMPFILE=1        creating an unnamed file fails as on a file system without them
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdlib>

#define SHIM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The signal that `variable` asks for, once: 0 when none (or already sent).
int signal_from(const char *variable) {
    const char *value = std::getenv(variable);
    if (value == nullptr) return 0;
    unsetenv(variable);
    return std::atoi(value);
}

template <typename Function>
Function next(const char *name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

SHIM_EXPORT int openat(int dirfd, const char *path, int flags, ...) {
    const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
    std::va_list args;
    va_start(args, flags);
    mode_t mode = (flags & O_CREAT) || unnamed ? va_arg(args, mode_t) : 0;
    va_end(args);
    if (unnamed && std::getenv("KDS_NO_TMPFILE") != nullptr) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return next<int (*)(int, const char *, int, mode_t)>("openat")(dirfd, path, flags, mode);
}

// The same function under its large-file name.
SHIM_EXPORT int openat64(int dirfd, const char *path, int flags, ...) __attribute__((alias("openat")));

SHIM_EXPORT ssize_t write(int fd, const void *buffer, size_t count) {
    struct stat status {};
    if (count > 0 && fstat(fd, &status) == 0 && S_ISREG(status.st_mode))
        if (int sig = signal_from("KDS_SIGNAL_AT_WRITE")) raise(sig);
    return next<ssize_t (*)(int, const void *, size_t)>("write")(fd, buffer, count);
}

SHIM_EXPORT int renameat(int from_dir, const char *from, int to_dir, const char *to) {
    if (int sig = signal_from("KDS_SIGNAL_AT_RENAME")) raise(sig);
    return next<int (*)(int, const char *, int, const char *)>("renameat")(from_dir, from, to_dir, to);
}
