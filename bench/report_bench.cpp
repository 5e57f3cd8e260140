// Whole reports: the full and short report of the sample office, and the delta report
// of the office against its changed copy, written to /dev/null.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "accs_image.h"
#include "kdsprint.h"

namespace {

accs_image *load(const char *path) {
    char err[256];
    accs_image *img = accs_load_image(path, err, sizeof err);
    if (img == nullptr) std::fprintf(stderr, "%s\n", err);
    return img;
}

void BM_report(benchmark::State &state) {
    accs_image *img = load(KDS_SOURCE_DIR "/samples/office.kds");
    for (auto _ : state) benchmark::DoNotOptimize(PrintKDS(static_cast<int>(state.range(0)), img, "/dev/null"));
    accs_free_image(img);
}
BENCHMARK(BM_report)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_delta_report(benchmark::State &state) {
    accs_image *old_img = load(KDS_SOURCE_DIR "/samples/office.kds");
    accs_image *new_img = load(KDS_SOURCE_DIR "/samples/office-changed.kds");
    for (auto _ : state)
        benchmark::DoNotOptimize(PrintDeltaKDS(0, old_img, new_img, KDS_SOURCE_DIR "/samples/office.kds",
                                               KDS_SOURCE_DIR "/samples/office-changed.kds", "/dev/null"));
    accs_free_image(old_img);
    accs_free_image(new_img);
}
BENCHMARK(BM_delta_report)->Unit(benchmark::kMicrosecond);

}  // namespace
