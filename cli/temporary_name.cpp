// Temporary names beside an output target, and the signal handlers that remove them.
#include "temporary_name.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace kds_cli {

namespace {

// ---------------------------------------------------------------------------------
// The name a signal must not leave behind
// ---------------------------------------------------------------------------------

// The signals whose default action ends the tool and that a handler can catch; with
// them the real-time signals.
constexpr int ending_signals[] = {
    SIGHUP,  SIGINT,  SIGQUIT, SIGILL,    SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGUSR1, SIGSEGV, SIGUSR2,
    SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,  SIGPWR,  SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// The names given and not yet released, each with its folder; a run of many reports
// holds one per report. Changed only under blocked signals.
struct pending_entry {
    int folder;
    char name[32];
};
std::vector<pending_entry> pending_names;
volatile std::sig_atomic_t pending = 0;  // how many of pending_names a signal removes
char fresh[32];                           // the name being tried
struct sigaction previous[NSIG];  // the actions that the handler stands in for
bool guarded[NSIG];

// A fault that comes again, to its earlier handler, when the handler returns.
bool is_fault(int sig, const siginfo_t *info) {
    return (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL) && info != nullptr &&
           info->si_code > 0;
}

void remove_pending(int sig, siginfo_t *info, void *) {
    int saved = errno;
    for (std::sig_atomic_t i = 0; i < pending; ++i) unlinkat(pending_names[i].folder, pending_names[i].name, 0);
    pending = 0;
    sigaction(sig, &previous[sig], nullptr);
    if (!is_fault(sig, info)) raise(sig);
    errno = saved;
}

template <typename Each>
void each_ending_signal(Each each) {
    for (int sig : ending_signals) each(sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) each(sig);
}

// Stand in for every ending signal that is not ignored: signals ignored stay ignored.
void guard_signals() {
    each_ending_signal([](int sig) {
        if (guarded[sig] || sigaction(sig, nullptr, &previous[sig]) != 0) return;
        if (!(previous[sig].sa_flags & SA_SIGINFO) && previous[sig].sa_handler == SIG_IGN) return;
        struct sigaction guard {};
        guard.sa_sigaction = remove_pending;
        guard.sa_flags = SA_SIGINFO;
        sigfillset(&guard.sa_mask);
        guarded[sig] = sigaction(sig, &guard, nullptr) == 0;
    });
}

// ---------------------------------------------------------------------------------
// Fresh names
// ---------------------------------------------------------------------------------

constexpr char name_letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int name_tries = 100;

// Write ".kdsprint-" and six random letters into fresh.
void fresh_name() {
    unsigned char random[6];
    if (getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
        timespec now {};
        clock_gettime(CLOCK_REALTIME, &now);
        unsigned long mix = static_cast<unsigned long>(now.tv_nsec) ^ (static_cast<unsigned long>(getpid()) << 20);
        for (unsigned char &r : random) r = static_cast<unsigned char>(mix >>= 5);
    }
    char letters[sizeof random + 1];
    for (std::size_t i = 0; i < sizeof random; ++i) letters[i] = name_letters[random[i] % (sizeof name_letters - 1)];
    letters[sizeof random] = '\0';
    std::snprintf(fresh, sizeof fresh, ".kdsprint-%s", letters);
}

// Give a file a fresh name in `folder` by `make(name)`, which fails with EEXIST for a
// name that is taken; the name is guarded from the moment it exists.
template <typename Make>
bool make_named(int folder, std::string &name, Make make) {
    guard_signals();
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    bool made = false;
    for (int tries = 0; tries < name_tries && !made; ++tries) {
        fresh_name();
        made = make(fresh);
        if (!made && errno != EEXIST) break;
    }
    int reason = errno;
    if (made) {
        name = fresh;
        pending_entry entry{.folder = folder, .name = {}};
        std::memcpy(entry.name, fresh, sizeof fresh);
        pending_names.resize(static_cast<std::size_t>(pending));
        pending_names.push_back(entry);
        pending = static_cast<std::sig_atomic_t>(pending_names.size());
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    errno = reason;
    return made;
}

}  // namespace

int create_named(int folder, std::string &name) {
    int fd = -1;
    make_named(folder, name, [&](const char *try_name) {
        fd = openat(folder, try_name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        return fd >= 0;
    });
    return fd;
}

bool link_named(int folder, int fd, std::string &name) {
    return make_named(folder, name, [&](const char *try_name) {
        if (linkat(fd, "", folder, try_name, AT_EMPTY_PATH) == 0) return true;
        if (errno == EEXIST) return false;
        // Without the right to link a descriptor, through its name in /proc.
        char path[32];
        std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
        return linkat(AT_FDCWD, path, folder, try_name, AT_SYMLINK_FOLLOW) == 0;
    });
}

void release_name(const std::string &name) {
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    for (std::size_t i = static_cast<std::size_t>(pending); i-- > 0;)
        if (name == pending_names[i].name) {
            pending_names[i] = pending_names[static_cast<std::size_t>(pending) - 1];
            pending = pending - 1;
            break;
        }
    const bool none_left = pending == 0;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (none_left) release_names();
}

void release_names() {
    pending = 0;
    each_ending_signal([](int sig) {
        if (guarded[sig]) sigaction(sig, &previous[sig], nullptr);
        guarded[sig] = false;
    });
    pending_names.clear();
}

}  // namespace kds_cli
