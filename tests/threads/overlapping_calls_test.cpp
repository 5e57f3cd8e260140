// Calls of the two entry points that overlap from several threads: each call waits for
// the one that runs and then writes exactly the report it writes alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "accs_image.h"
#include "file_text.h"
#include "kdsprint.h"

namespace {

using kds_test::read_file;

// Returns null when the image cannot be loaded, recording a non-fatal failure with the loader's
// message; the caller must check both images before using them.
accs_image *load(const std::string &path) {
    char err[256] = "";
    accs_image *img = accs_load_image(path.c_str(), err, sizeof err);
    EXPECT_NE(img, nullptr) << err;
    return img;
}

TEST(OverlappingCalls, EachThreadWritesTheReportItWritesAlone) {
    const std::string office = KDS_SOURCE_DIR "/samples/office.kds";
    const std::string changed = KDS_SOURCE_DIR "/samples/office-changed.kds";
    accs_image *old_img = load(office);
    accs_image *new_img = load(changed);
    ASSERT_TRUE(old_img != nullptr && new_img != nullptr);

    // Any directory left by an earlier run is removed first, so a stale file cannot pass for this
    // run's output.
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "kds_overlapping_calls";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);

    // The full report of one image, the short report of the other, and their delta.
    const std::vector<std::function<int(const char *)>> calls = {
        [&](const char *out) { return PrintKDS(0, old_img, out); },
        [&](const char *out) { return PrintKDS(1, new_img, out); },
        [&](const char *out) { return PrintDeltaKDS(0, old_img, new_img, office.c_str(), changed.c_str(), out); },
    };
    // Reference bytes from each call run on its own; an empty one stops the test, since two empty
    // files would match trivially.
    std::vector<std::string> alone;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const std::string path = (dir / ("alone" + std::to_string(i))).string();
        ASSERT_EQ(calls[i](path.c_str()), 1);
        alone.push_back(read_file(path));
        ASSERT_FALSE(alone.back().empty());
    }

    constexpr int rounds = 8;
    for (int round = 0; round < rounds; ++round) {
        // Counted to the number of calls: every thread blocks in arrive_and_wait until all have
        // arrived, so the three calls start together and overlap.
        std::latch start(static_cast<std::ptrdiff_t>(calls.size()));
        std::vector<int> results(calls.size(), -1);
        std::vector<std::string> paths;
        for (std::size_t i = 0; i < calls.size(); ++i)
            paths.push_back((dir / ("round" + std::to_string(round) + "_" + std::to_string(i))).string());
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < calls.size(); ++i)
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                results[i] = calls[i](paths[i].c_str());
            });
        for (std::thread &t : threads) t.join();
        for (std::size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(results[i], 1) << "round " << round << ", call " << i;
            // EXPECT_TRUE on == reports only the round and call on a mismatch, not the full text
            // of both reports.
            EXPECT_TRUE(read_file(paths[i]) == alone[i]) << "round " << round << ", call " << i;
        }
    }
    accs_free_image(old_img);
    accs_free_image(new_img);
    std::filesystem::remove_all(dir);
}

}  // namespace
