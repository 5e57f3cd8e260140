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

// The memory the workers and the tool share: the next report to take, then each
// report's result.
struct shared_results {
    std::atomic<std::size_t> next;
    item_result results[1];
};
static_assert(std::atomic<std::size_t>::is_always_lock_free, "workers share the counter without a lock");

[[noreturn]] void work(shared_results &shared, std::size_t count, std::size_t first,
                       const std::function<item_result(std::size_t)> &render, pid_t tool) {
    // The temporary files are the tool's: a worker that ends by a signal leaves them.
    release_names();
    // A worker does not outlive the tool, which alone puts the files in place.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != tool) _exit(1);
    for (;;) {
        const std::size_t i = shared.next.fetch_add(1);
        if (i >= count) break;
        shared.results[i] = item_result::taken;
        shared.results[i] = render(first + i);
    }
    std::fflush(stderr);
    _exit(0);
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
    const std::size_t size = sizeof(shared_results) + count * sizeof(item_result);
    void *memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        say("cannot share the work among processes: %s", std::strerror(errno));
        for (item_result &r : results) r = item_result::failed;
        return;
    }
    auto *shared = new (memory) shared_results{};
    std::fill_n(shared->results, count, item_result::waiting);
    std::fflush(nullptr);
    std::vector<pid_t> workers;
    for (std::size_t w = 0; w < jobs && w < count; ++w) {
        const pid_t tool = getpid();
        const pid_t pid = fork();
        if (pid == 0) work(*shared, count, first, render, tool);
        if (pid < 0) {
            if (workers.empty()) say("cannot start a worker process: %s", std::strerror(errno));
            break;
        }
        workers.push_back(pid);
    }
    int ended_by = 0;  // a signal that ended a worker
    for (pid_t pid : workers) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFSIGNALED(status)) ended_by = WTERMSIG(status);
    }
    for (std::size_t i = 0; i < count; ++i) {
        results[i] = shared->results[i];
        if (results[i] == item_result::taken)
            say("%s: no report: its worker process ended by signal %d (%s)", label(first + i), ended_by,
                strsignal(ended_by));
        else if (results[i] == item_result::waiting)
            say("%s: no report: no worker process was left to render it", label(first + i));
        if (results[i] == item_result::taken || results[i] == item_result::waiting) results[i] = item_result::failed;
    }
    munmap(memory, size);
}

}  // namespace kds_cli
