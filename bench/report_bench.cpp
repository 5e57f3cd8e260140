// Whole reports: the full and short report of the sample office written to /dev/null,
// the same report as the tool writes it (plain, in UTF-8, as JSON Lines, as a page,
// compact), one full rendering of an image with its output discarded, and the delta
// report of an image against its changed copy, written to /dev/null. The delta renders
// both images line by line, so two renderings are its floor; its counter `renderings`
// says how many renderings of its two images it costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iterator>

#include "accs_image.h"
#include "bench_counters.h"
#include "elements/report_run.h"
#include "kdsprint.h"
#include "api/report_entries.h"
#include "report_views.h"
#include "text_output.h"

namespace {

accs_image *load(const char *path) {
    char err[256];
    accs_image *img = accs_load_image(path, err, sizeof err);
    if (img == nullptr) std::fprintf(stderr, "%s\n", err);
    return img;
}

// An image and its copy with changes, as the delta benchmarks compare them.
struct image_pair {
    const char *old_path;
    const char *new_path;
};

// clang-format off
constexpr image_pair pairs[] = {
    // old image                                  new image
    {KDS_SOURCE_DIR "/samples/office.kds",   KDS_SOURCE_DIR "/samples/office-changed.kds"},
    {KDS_SOURCE_DIR "/samples/showcase.kds", KDS_SOURCE_DIR "/samples/showcase-changed.kds"},
};
// clang-format on

void BM_report(benchmark::State &state) {
    accs_image *img = load(KDS_SOURCE_DIR "/samples/office.kds");
    for (auto _ : state) benchmark::DoNotOptimize(PrintKDS(static_cast<int>(state.range(0)), img, "/dev/null"));
    accs_free_image(img);
    kds_bench::set_renderings(state, 0);
}
BENCHMARK(BM_report)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The report as the tool writes it, to /dev/null: argument 0 the plain text (the report's
// bytes), 1 the text in UTF-8, 2 JSON Lines, 3 the page, 4 the compact text. The views
// are held to at most twice the plain text.
void BM_report_output(benchmark::State &state) {
    accs_image *img = load(KDS_SOURCE_DIR "/samples/office.kds");
    std::FILE *out = std::fopen("/dev/null", "wb");
    const auto form = state.range(0) == 0 ? kds_cli::text_form::report_bytes : kds_cli::text_form::utf8_lines;
    const auto view = state.range(0) == 2   ? kds_cli::report_view::json
                      : state.range(0) == 3 ? kds_cli::report_view::html
                                            : kds_cli::report_view::compact;
    kds_cli::text_output text;
    for (auto _ : state) {
        if (state.range(0) < 2) {
            kds_cli::start_text_output(text, fileno(out), form);
            benchmark::DoNotOptimize(kds::print_report_to_sink(0, img, kds_cli::report_text_sink(text)));
            benchmark::DoNotOptimize(kds_cli::finish_text_output(text));
        } else {
            benchmark::DoNotOptimize(kds_cli::write_report_view(view, 0, img, "office.kds", out));
        }
    }
    std::fclose(out);
    accs_free_image(img);
    kds_bench::set_renderings(state, 0);
}
BENCHMARK(BM_report_output)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// A sink that takes every line and keeps none.
bool discard_line(void *, const kds::report_line &line) {
    benchmark::DoNotOptimize(line.text);
    return true;
}

// Every line of the full report of `img` composed and handed to a sink that discards it.
// Not inlined, so that callgrind can count its instructions
// (--toggle-collect='*render_whole*').
[[gnu::noinline]] void render_whole(kds::run_state &rs, accs_image *img) {
    rs = kds::run_state{};
    kds::render_report(rs, 0, img, kds::report_sink{nullptr, discard_line});
}

kds::run_state bench_run;

double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU seconds of one call of `f`.
template <typename F>
double seconds_of(F f) {
    const double start = cpu_seconds();
    f();
    return cpu_seconds() - start;
}

// The delta report of a pair to /dev/null; not inlined, for callgrind
// (--toggle-collect='*delta_once*').
[[gnu::noinline]] int delta_once(const image_pair &p, accs_image *old_img, accs_image *new_img) {
    return PrintDeltaKDS(0, old_img, new_img, p.old_path, p.new_path, "/dev/null");
}

// The cost of the delta report of a pair in renderings of its images: deltas and
// renderings of both images timed call by call in turn, the least of each kind counted,
// so that a busy moment of the machine weighs on none of them.
double delta_in_renderings(const image_pair &p, accs_image *old_img, accs_image *new_img) {
    double delta = 1e9, old_rendering = 1e9, new_rendering = 1e9;
    for (int turn = 0; turn < 60; ++turn) {
        old_rendering = std::min(old_rendering, seconds_of([&] { render_whole(bench_run, old_img); }));
        new_rendering = std::min(new_rendering, seconds_of([&] { render_whole(bench_run, new_img); }));
        delta = std::min(delta, seconds_of([&] { delta_once(p, old_img, new_img); }));
    }
    return delta / ((old_rendering + new_rendering) / 2);
}

// Argument: the image of `pairs`, its old image.
void BM_full_rendering(benchmark::State &state) {
    accs_image *img = load(pairs[state.range(0)].old_path);
    for (auto _ : state) render_whole(bench_run, img);
    accs_free_image(img);
    kds_bench::set_renderings(state, 1);
}
BENCHMARK(BM_full_rendering)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Argument: the pair of `pairs`.
void BM_delta_report(benchmark::State &state) {
    const image_pair &p = pairs[state.range(0)];
    accs_image *old_img = load(p.old_path);
    accs_image *new_img = load(p.new_path);
    for (auto _ : state)
        benchmark::DoNotOptimize(PrintDeltaKDS(0, old_img, new_img, p.old_path, p.new_path, "/dev/null"));
    // Measured once per pair; the benchmark calls this function several times.
    static double renderings[std::size(pairs)] = {};
    if (renderings[state.range(0)] == 0) renderings[state.range(0)] = delta_in_renderings(p, old_img, new_img);
    kds_bench::set_renderings(state, renderings[state.range(0)]);
    accs_free_image(old_img);
    accs_free_image(new_img);
}
BENCHMARK(BM_delta_report)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
