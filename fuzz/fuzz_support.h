// What the fuzz targets share: a report file of this process, reading it back, and
// stopping with a message when a promise is broken.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kds_fuzz {

// A file of this process in TMPDIR or /tmp, named after `what`.
inline std::string scratch_path(const char *what) {
    const char *dir = std::getenv("TMPDIR");
    return std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/kds_fuzz_" + what + "." +
           std::to_string(getpid());
}

inline std::string read_file(const std::string &path) {
    std::string text;
    if (std::FILE *f = std::fopen(path.c_str(), "rb")) {
        char buf[65536];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

// A file in memory for a writer that takes a file descriptor; its text read back.
class memory_file {
public:
    memory_file() : fd_(memfd_create("kds_fuzz", MFD_CLOEXEC)) {
        if (fd_ < 0) std::abort();
    }
    ~memory_file() { close(fd_); }
    memory_file(const memory_file &) = delete;
    memory_file &operator=(const memory_file &) = delete;

    int fd() const { return fd_; }
    std::string text() const {
        std::string text;
        char buf[65536];
        for (ssize_t n; (n = pread(fd_, buf, sizeof buf, static_cast<off_t>(text.size()))) > 0;)
            text.append(buf, static_cast<std::size_t>(n));
        return text;
    }

private:
    int fd_;
};

// A stream in memory for a writer that takes a stream; its text read back.
class memory_stream {
public:
    memory_stream() : stream_(open_memstream(&buffer_, &size_)) {
        if (stream_ == nullptr) std::abort();
    }
    ~memory_stream() {
        std::fclose(stream_);
        std::free(buffer_);
    }
    memory_stream(const memory_stream &) = delete;
    memory_stream &operator=(const memory_stream &) = delete;

    std::FILE *stream() const { return stream_; }
    std::string text() const {
        std::fflush(stream_);
        return std::string(buffer_, size_);
    }

private:
    char *buffer_ = nullptr;
    std::size_t size_ = 0;
    std::FILE *stream_;
};

// A broken promise: say which, and stop so that the fuzzer keeps the input.
[[noreturn]] inline void fail(const char *format, ...) {
    std::va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    std::abort();
}

}  // namespace kds_fuzz
