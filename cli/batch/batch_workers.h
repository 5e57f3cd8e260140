// Worker processes for a run of many reports. The print library keeps one run state
// and one lock for a process, so reports are rendered side by side in processes: each
// worker takes the next report not yet taken until none is left.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace kds_cli {

// What became of one report.
enum class item_result : uint8_t {
    waiting,   // not taken by a worker
    taken,     // taken; a worker that ended while rendering it left it so
    written,   // written (the delta: the reports are the same)
    differed,  // the delta written: the reports differ
    failed,    // not written; its worker said why
};

// Render the reports `first` to `first + results.size() - 1` in at most `jobs` worker
// processes, each report by `render(i)`, and set each one's result. A report whose worker
// ended while rendering it is said and failed.
void run_workers(unsigned jobs, std::size_t first, std::span<item_result> results,
                 const std::function<item_result(std::size_t)> &render, const std::function<const char *(std::size_t)> &label);

// The number of cores this process may run on.
unsigned core_count();

}  // namespace kds_cli
