// Whole reports: the full and short report of the sample office, the same report as the
// tool writes it (plain, in UTF-8, as JSON Lines and as a page), and the delta report of
// the office against its changed copy, written to /dev/null.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "accs_image.h"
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

void BM_report(benchmark::State &state) {
    accs_image *img = load(KDS_SOURCE_DIR "/samples/office.kds");
    for (auto _ : state) benchmark::DoNotOptimize(PrintKDS(static_cast<int>(state.range(0)), img, "/dev/null"));
    accs_free_image(img);
}
BENCHMARK(BM_report)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The report as the tool writes it, to /dev/null: argument 0 the plain text (the report's
// bytes), 1 the text in UTF-8, 2 JSON Lines, 3 the page. The views are held to at most
// twice the plain text.
void BM_report_output(benchmark::State &state) {
    accs_image *img = load(KDS_SOURCE_DIR "/samples/office.kds");
    std::FILE *out = std::fopen("/dev/null", "wb");
    const auto form = state.range(0) == 0 ? kds_cli::text_form::report_bytes : kds_cli::text_form::utf8_lines;
    const auto view = state.range(0) == 2 ? kds_cli::report_view::json : kds_cli::report_view::html;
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
}
BENCHMARK(BM_report_output)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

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
