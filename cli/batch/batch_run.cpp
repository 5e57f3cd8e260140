// A run of many reports: the list of reports, their targets, the workers that render
// them, the files put in place together, and the last line that counts them.
#include "batch_run.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "batch_items.h"
#include "batch_targets.h"
#include "batch_workers.h"
#include "messages.h"
#include "print_commands.h"

namespace kds_cli {

namespace {

bool is_delta(const command_line &line) { return std::string_view(line.command) == "delta"; }

// The options of a run of many without -d, or -d without what it needs.
int check_batch_options(const command_line &line) {
    if (line.directory == nullptr) {
        if (line.jobs != 0) return usage_error("-j applies only with -d DIR");
        if (line.pairs) return usage_error("--pairs needs -d DIR");
        return exit_ok;
    }
    if (is_delta(line) && !line.pairs) return usage_error("delta with -d DIR takes --pairs OLD_DIR NEW_DIR");
    struct stat status {};
    if (stat(line.directory, &status) != 0) {
        say("%s: %s", line.directory, std::strerror(errno));
        return exit_usage;
    }
    if (!S_ISDIR(status.st_mode)) {
        say("%s: %s", line.directory, std::strerror(ENOTDIR));
        return exit_usage;
    }
    return exit_ok;
}

// How many targets a round may hold open: the limit of open files, raised as far as
// it goes, less what the tool keeps open besides.
std::size_t targets_per_round() {
    rlimit files {};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0) return 256;
    if (files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
        getrlimit(RLIMIT_NOFILE, &files);
    }
    constexpr rlim_t kept_open = 64;  // the standard streams, the folders, the images being read
    const rlim_t most = std::min<rlim_t>(files.rlim_cur, 1u << 20);
    return most > 2 * kept_open ? static_cast<std::size_t>(most - kept_open) : 16;
}

// Render one report of the run in a worker: the single form's command, writing through
// the descriptor of the item's target.
item_result render_item(const command_line &line, const batch_item &item, const output_target *target) {
    if (target == nullptr) return item_result::failed;
    command_line one = line;
    one.directory = nullptr;
    one.pairs = false;
    one.operands.clear();
    for (const std::string &image : item.images) one.operands.push_back(image.c_str());
    one.output = item.target.c_str();
    one.output_fd = target->fd;
    if (!is_delta(line)) return run_report(one) == exit_ok ? item_result::written : item_result::failed;
    one.exit_code = true;  // the same, different, or trouble
    switch (run_delta(one)) {
        case exit_ok: return item_result::written;
        case exit_differ: return item_result::differed;
        default: return item_result::failed;
    }
}

int run_batch(const command_line &line) {
    batch_plan plan;
    if (int status = plan_batch(line, plan); status != exit_ok) return status;
    const std::size_t count = plan.items.size();
    std::vector<item_result> results(count, item_result::waiting);
    batch_targets targets;
    const unsigned jobs = line.jobs != 0 ? line.jobs : core_count();
    const std::size_t round = targets_per_round();
    const auto render = [&](std::size_t i) { return render_item(line, plan.items[i], targets.open[i].get()); };
    const auto label = [&](std::size_t i) { return plan.items[i].images.back().c_str(); };
    // Rounds of as many targets as may be open at once; the files are put in place at the end.
    std::unique_ptr<bool[]> written(new bool[count + 1]());
    for (std::size_t first = 0; first < count; first += round) {
        const std::size_t n = std::min(round, count - first);
        prepare_targets(std::span(plan.items).subspan(first, n), plan.images, targets);
        run_workers(jobs, first, std::span(results).subspan(first, n), render, label);
        for (std::size_t i = first; i < first + n; ++i)
            written[i] = results[i] == item_result::written || results[i] == item_result::differed;
        close_targets(targets, std::span(written.get(), count));
    }
    finish_targets(targets, std::span(written.get(), count));
    std::size_t done = 0, differed = 0;
    for (std::size_t i = 0; i < count; ++i) {
        done += written[i];
        differed += written[i] && results[i] == item_result::differed;
    }
    const std::size_t failed = count - done + plan.unpaired;
    if (is_delta(line))
        std::printf("%zu written, %zu differed, %zu failed\n", done, differed, failed);
    else
        std::printf("%zu written, %zu failed\n", done, failed);
    if (!standard_output_written("the count of the reports")) return exit_trouble;
    // All went well, or: with --exit-code, any pair differed (1) or anything failed (2);
    // without, anything failed (1).
    if (line.exit_code) return failed != 0 ? exit_trouble : differed != 0 ? exit_differ : exit_ok;
    return failed != 0 ? exit_failed : exit_ok;
}

}  // namespace

int run_report_command(const command_line &line) {
    if (int status = check_batch_options(line); status != exit_ok) return status;
    if (line.directory != nullptr) return run_batch(line);
    if (line.operands.size() != 1) return usage_error("report takes one image file, or with -d DIR one or more");
    return run_report(line);
}

int run_delta_command(const command_line &line) {
    if (int status = check_batch_options(line); status != exit_ok) return status;
    if (line.directory != nullptr) return run_batch(line);
    return run_delta(line);
}

}  // namespace kds_cli
