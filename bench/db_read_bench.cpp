// Record reads of the database library on an image of about 10,000 records: a dense
// report makes hundreds of thousands of them, so a read must not depend on the size of
// the image.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "accs_image.h"
#include "bench_counters.h"
#include "contracts/db_access.h"

namespace {

// Call numbers and names of 1000 stations, 8 sub-values of table 121 for each, and 300
// keyed entries of tables 83 and 238: 10,600 records.
std::string large_image_text() {
    std::string text = "kds-image 1\ncountry 49\n";
    char line[128];
    for (unsigned k = 0; k < 1000; ++k) {
        std::snprintf(line, sizeof line, "rec 56 %u - digits \"%u\"\n", k, 100 + k);
        text += line;
        std::snprintf(line, sizeof line, "rec 55 %u - chars \"Station %u\"\n", k, k);
        text += line;
        for (unsigned j = 0; j < 8; ++j) {
            std::snprintf(line, sizeof line, "rec 121 %u %u w %u 0x%X 3\n", k, j, j, k);
            text += line;
        }
    }
    for (unsigned key = 0; key < 300; ++key) {
        std::snprintf(line, sizeof line, "key 83 %u bdigits \"0711%u\"\nkey 238 %u w %u\n", key, key, key, key);
        text += line;
    }
    return text;
}

// The image, loaded once and selected for every benchmark.
accs_image *large_image() {
    static accs_image *image = [] {
        const std::string text = large_image_text();
        char err[256];
        accs_image *loaded = accs_parse_image(text.data(), text.size(), "bench", err, sizeof err);
        if (loaded == nullptr) std::fprintf(stderr, "%s\n", err);
        return loaded;
    }();
    return image;
}

struct read_request {
    int table;
    uint16_t idx1, idx2;
};

// Reads in a scattered order, as the report's columns visit several tables per row.
std::vector<read_request> scattered_reads(bool present) {
    std::vector<read_request> reads;
    uint32_t x = 12345;
    for (int i = 0; i < 4096; ++i) {
        x = x * 1103515245u + 12345u;
        const uint16_t k = static_cast<uint16_t>((x >> 8) % 1000 + (present ? 0 : 1000));
        const uint16_t j = static_cast<uint16_t>((x >> 20) % 8);
        switch (i % 3) {
        case 0: reads.push_back({56, k, 0xFFFF}); break;
        case 1: reads.push_back({55, k, 0xFFFF}); break;
        default: reads.push_back({121, k, j}); break;
        }
    }
    return reads;
}

void read_records(benchmark::State &state, bool present) {
    set_db_ptr(large_image());
    const std::vector<read_request> reads = scattered_reads(present);
    uint8_t record[kds::max_record_bytes];
    std::size_t i = 0;
    for (auto _ : state) {
        const read_request &r = reads[i++ & 4095];
        benchmark::DoNotOptimize(db_rddtb(r.table, r.idx1, r.idx2, record));
        benchmark::ClobberMemory();
    }
    set_db_ptr(nullptr);
    kds_bench::set_renderings(state, 0);
}

void db_rddtb_found(benchmark::State &state) { read_records(state, true); }
void db_rddtb_missing(benchmark::State &state) { read_records(state, false); }

// The keyed scan of table 83 with table 238 beside it, as element 19 reads them.
void db_rddtb_keyed(benchmark::State &state) {
    set_db_ptr(large_image());
    uint16_t record[kds::max_record_bytes / 2];
    uint16_t key = 0;
    for (auto _ : state) {
        record[0] = key;
        record[1] = kds::key_marker;
        benchmark::DoNotOptimize(db_rddtb(key & 1 ? 238 : 83, 0xFFFF, 0xFFFF, record));
        benchmark::ClobberMemory();
        key = static_cast<uint16_t>((key + 1) % 300);
    }
    set_db_ptr(nullptr);
    kds_bench::set_renderings(state, 0);
}

// Loading the image from its text.
void parse_large_image(benchmark::State &state) {
    const std::string text = large_image_text();
    char err[256];
    for (auto _ : state) {
        accs_image *image = accs_parse_image(text.data(), text.size(), "bench", err, sizeof err);
        benchmark::DoNotOptimize(image);
        accs_free_image(image);
    }
    kds_bench::set_renderings(state, 0);
}

}  // namespace

BENCHMARK(db_rddtb_found);
BENCHMARK(db_rddtb_missing);
BENCHMARK(db_rddtb_keyed);
BENCHMARK(parse_large_image)->Unit(benchmark::kMillisecond);
