// The counters of kds_bench. Every run carries the same counters, as the CSV output
// requires of them: `renderings` is the cost of a delta report in renderings of its two
// images, 1 for a rendering, and 0 for a run that renders no report (database reads,
// parsing, whole reports written to a file).
#pragma once

#include <benchmark/benchmark.h>

namespace kds_bench {

inline void set_renderings(benchmark::State &state, double renderings) {
    state.counters["renderings"] = renderings;
}

}  // namespace kds_bench
