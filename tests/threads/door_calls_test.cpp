// Calls of the tool's door that overlap from several threads (the report to a sink, the
// comparison to a sink, the delta report into a stream, a record rendered for the check):
// each waits for the one that runs and gives exactly what it gives alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "accs_image.h"
#include "api/catalogue.h"
#include "api/report_entries.h"

namespace {

accs_image *load(const std::string &path) {
    char err[256] = "";
    accs_image *img = accs_load_image(path.c_str(), err, sizeof err);
    EXPECT_NE(img, nullptr) << err;
    return img;
}

bool keep_line(void *context, const kds::report_line &line) {
    static_cast<std::string *>(context)->append(reinterpret_cast<const char *>(line.text), line.length);
    return true;
}

// The comparison's events as text: each line's bytes after a mark of its kind.
void append(void *context, const char *mark, const kds::delta_line &line) {
    std::string &s = *static_cast<std::string *>(context);
    s += mark;
    s.append(reinterpret_cast<const char *>(line.text), line.length);
}
void keep_title(void *context, const kds::delta_title &t) {
    static_cast<std::string *>(context)->append(reinterpret_cast<const char *>(t.text), t.length);
}
void keep_realign(void *context) { *static_cast<std::string *>(context) += "|realign|"; }
void keep_headings(void *context, const kds::delta_line *lines, unsigned count) {
    for (unsigned i = 0; i < count; ++i) append(context, "|heading|", lines[i]);
}
void keep_lost(void *context, kds::delta_line line) { append(context, "|lost|", line); }
void keep_new(void *context, kds::delta_line line) { append(context, "|new|", line); }
void keep_changed(void *context, const kds::delta_change &c) {
    append(context, "|old|", c.old_line);
    append(context, "|changed|", c.new_line);
}

std::string stream_text(std::FILE *f) {
    std::string text;
    std::rewind(f);
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    return text;
}

TEST(DoorCalls, EachThreadGetsWhatItGetsAlone) {
    const std::string office = KDS_SOURCE_DIR "/samples/office.kds";
    const std::string changed = KDS_SOURCE_DIR "/samples/office-changed.kds";
    accs_image *old_img = load(office);
    accs_image *new_img = load(changed);
    ASSERT_TRUE(old_img != nullptr && new_img != nullptr);

    // Each call returns what it gave as text, and "failed" when it did not run whole.
    const std::vector<std::function<std::string()>> calls = {
        [&] {
            std::string text;
            const bool whole = kds::print_report_to_sink(0, old_img, {.context = &text, .line = keep_line}) == 1;
            return whole ? text : "failed";
        },
        [&] {
            std::string text;
            const kds::delta_sink sink{.context = &text,
                                       .title = keep_title,
                                       .realign = keep_realign,
                                       .headings = keep_headings,
                                       .lost_line = keep_lost,
                                       .new_line = keep_new,
                                       .changed_line = keep_changed};
            const bool whole =
                kds::print_delta_to_sink(1, old_img, new_img, office.c_str(), changed.c_str(), sink) == 1;
            return whole ? text : "failed";
        },
        [&] {
            std::FILE *f = std::tmpfile();
            if (f == nullptr) return std::string("no stream");
            const bool whole =
                kds::print_delta_to_stream(0, old_img, new_img, office.c_str(), changed.c_str(), f) == 1;
            std::string text = whole ? stream_text(f) : "failed";
            std::fclose(f);
            return text;
        },
        [&] {
            // The name of a station (table 55), rendered in the language of the new image.
            alignas(8) uint8_t record[kds::catalogue::record_bytes] = {};
            const char name[] = "Reception";
            for (unsigned i = 0; i + 1 < sizeof name; ++i) record[2 * i] = static_cast<uint8_t>(name[i]);
            kds::catalogue::rendered_value v{};
            if (!kds::catalogue::render_record(new_img, 55, 1, kds::catalogue::no_index, sizeof name - 1, record, v))
                return std::string("failed");
            return std::string(reinterpret_cast<const char *>(v.text), v.length);
        },
        [&] {
            // The module types of the slots of the old image, as the report reads them.
            std::string types;
            for (uint16_t slot = 0; slot < 7; ++slot)
                types += std::to_string(kds::catalogue::slot_module(old_img, slot)) + " ";
            return types;
        },
    };
    std::vector<std::string> alone;
    for (const auto &call : calls) {
        alone.push_back(call());
        ASSERT_NE(alone.back(), "failed");
        ASSERT_FALSE(alone.back().empty());
    }

    for (int round = 0; round < 8; ++round) {
        std::latch start(static_cast<std::ptrdiff_t>(calls.size()));
        std::vector<std::string> results(calls.size());
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < calls.size(); ++i)
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                results[i] = calls[i]();
            });
        for (std::thread &t : threads) t.join();
        for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(results[i], alone[i]) << "call " << i << ", round " << round;
    }
    accs_free_image(old_img);
    accs_free_image(new_img);
}

}  // namespace
