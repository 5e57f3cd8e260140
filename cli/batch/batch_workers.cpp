// Forking the workers of a run of many reports and collecting what they did.
#include "batch_workers.h"

#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "messages.h"
#include "temporary_name.h"

namespace kds_cli {

namespace {

// The memory the workers and the tool share: the next report to take, then for each
// report its result and the worker that took it.
struct shared_results {
    std::atomic<std::size_t> next;
    item_result *results;
    pid_t *taker;
};
static_assert(std::atomic<std::size_t>::is_always_lock_free, "workers share the counter without a lock");

[[noreturn]] void work(shared_results &shared, std::size_t count, std::size_t first,
                       const std::function<item_result(std::size_t)> &render, pid_t tool) {
    // The temporary files are the tool's: a worker that ends by a signal leaves them.
    release_names();
    // A worker does not outlive the tool, which alone puts the files in place.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != tool) _exit(1);
    const pid_t self = getpid();
    for (;;) {
        const std::size_t i = shared.next.fetch_add(1);
        if (i >= count) break;
        shared.taker[i] = self;
        shared.results[i] = item_result::taken;
        shared.results[i] = render(first + i);
    }
    std::fflush(stderr);
    _exit(0);
}

// Start a worker; false when none could be started, after saying why.
bool start_worker(shared_results &shared, std::size_t count, std::size_t first,
                  const std::function<item_result(std::size_t)> &render, std::vector<pid_t> &workers) {
    const pid_t tool = getpid();
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) work(shared, count, first, render, tool);
    if (pid < 0) {
        say("cannot start a worker process: %s", std::strerror(errno));
        return false;
    }
    workers.push_back(pid);
    return true;
}

}  // namespace

unsigned core_count() {
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0)
        return static_cast<unsigned>(CPU_COUNT(&cores));
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<unsigned>(online) : 1u;
}

void run_workers(unsigned jobs, std::size_t first, std::span<item_result> results,
                 const std::function<item_result(std::size_t)> &render, const std::function<const char *(std::size_t)> &label) {
    const std::size_t count = results.size();
    if (count == 0) return;
    const std::size_t size = sizeof(shared_results) + count * (sizeof(item_result) + sizeof(pid_t)) + alignof(pid_t);
    void *memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        say("cannot share the work among processes: %s", std::strerror(errno));
        for (item_result &r : results) r = item_result::failed;
        return;
    }
    auto *shared = new (memory) shared_results{};
    shared->taker = reinterpret_cast<pid_t *>(static_cast<char *>(memory) + sizeof(shared_results));
    shared->results = reinterpret_cast<item_result *>(shared->taker + count);
    std::fill_n(shared->results, count, item_result::waiting);
    std::vector<pid_t> workers;
    for (std::size_t w = 0; w < jobs && w < count; ++w)
        if (!start_worker(*shared, count, first, render, workers)) break;
    // A worker that ends by a signal fails the report it was rendering; another takes
    // its place while reports are left.
    while (!workers.empty()) {
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) {
            if (errno == EINTR) continue;
            break;
        }
        const auto ended = std::find(workers.begin(), workers.end(), pid);
        if (ended == workers.end()) continue;
        workers.erase(ended);
        if (!WIFSIGNALED(status) && !(WIFEXITED(status) && WEXITSTATUS(status) != 0)) continue;
        bool took = false;  // a worker that ends before it takes a report is not replaced
        for (std::size_t i = 0; i < count; ++i) {
            if (shared->taker[i] != pid || shared->results[i] != item_result::taken) continue;
            took = true;
            if (WIFSIGNALED(status))
                say("%s: no report: its worker process ended by signal %d (%s)", label(first + i), WTERMSIG(status),
                    strsignal(WTERMSIG(status)));
            else
                say("%s: no report: its worker process ended with status %d", label(first + i), WEXITSTATUS(status));
            shared->results[i] = item_result::failed;
        }
        if (took && shared->next.load() < count) start_worker(*shared, count, first, render, workers);
    }
    for (std::size_t i = 0; i < count; ++i) {
        results[i] = shared->results[i];
        if (results[i] == item_result::waiting || results[i] == item_result::taken) {
            say("%s: no report: no worker process was left to render it", label(first + i));
            results[i] = item_result::failed;
        }
    }
    munmap(memory, size);
}

}  // namespace kds_cli
