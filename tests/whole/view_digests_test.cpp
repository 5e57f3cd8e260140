// Every view of every sample image, byte for byte: the report (full and short) as the
// tool writes it in each of its forms, and the delta of each sample against the one
// before it in every view. Each output is held as a 64-bit digest in
// tests/golden/views.digests (scripts/update_golden.sh writes it anew after a change of
// the report or of a view that is intended), so a change of any byte of any view fails
// here with the command that made it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "command_run.h"
#include "file_text.h"
#include "scratch_dir.h"

namespace {

const std::string samples_dir = KDS_SOURCE_DIR "/samples/";
const std::string digests_file = KDS_SOURCE_DIR "/tests/golden/views.digests";

// The sample images, in byte order of their names.
std::vector<std::string> sample_names() {
    std::vector<std::string> names;
    for (const auto &f : std::filesystem::directory_iterator(samples_dir))
        if (f.path().extension() == ".kds") names.push_back(f.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// FNV-1a, 64 bits, as 16 hexadecimal digits.
std::string digest(const std::string &bytes) {
    uint64_t h = 0xcbf29ce484222325u;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3u;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// The held digests: command to digest.
std::map<std::string, std::string> held_digests() {
    std::map<std::string, std::string> held;
    std::ifstream in(digests_file);
    std::string line;
    while (std::getline(in, line))
        if (line.size() > 17) held[line.substr(17)] = line.substr(0, 16);
    return held;
}

// The commands of one sample: its report in every form, full and short, and the delta
// from the sample before it (`previous`, empty for the first) in every view.
std::vector<std::string> commands_of(const std::string &name, const std::string &previous) {
    std::vector<std::string> commands;
    for (const char *mode : {"", " --short"})
        for (const char *form : {" --raw", " --utf8", " --json", " --html"})
            commands.push_back("LC_ALL=C $K report " + name + mode + form);
    if (previous.empty()) return commands;
    for (const char *mode : {"", " --short"}) {
        for (const char *view : {" --raw", " --utf8", " --html", " --json", " --stat", " --color=always"})
            commands.push_back("LC_ALL=C $K delta " + previous + " " + name + mode + view);
        commands.push_back("LC_ALL=C.UTF-8 $K delta " + previous + " " + name + mode + " --color=always");
    }
    return commands;
}

class ViewDigests : public testing::TestWithParam<std::string> {};

// The images are copied into a scratch folder with one date, so that the delta titles
// hold the same date and time in every checkout.
TEST_P(ViewDigests, EveryViewOfTheSampleIsAsHeld) {
    const std::vector<std::string> names = sample_names();
    const std::string name = GetParam();
    const auto at = std::find(names.begin(), names.end(), name);
    ASSERT_NE(at, names.end());
    const std::string previous = at == names.begin() ? "" : *(at - 1);

    kds_test::scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    for (const std::string &n : {name, previous}) {
        if (n.empty()) continue;
        std::filesystem::copy_file(samples_dir + n, dir / n);
        const timeval times[2] = {{1110013620, 0}, {1110013620, 0}};  // 5 March 2005, 09:07 UTC
        ASSERT_EQ(utimes((dir / n).c_str(), times), 0);
    }

    const char *write_to = std::getenv("KDS_WRITE_VIEW_DIGESTS");
    const std::map<std::string, std::string> held = held_digests();
    std::string written;
    for (const std::string &command : commands_of(name, previous)) {
        const kds_test::command_result r =
            kds_test::run_command("cd " + dir.path() + " && TZ=UTC K=" KDS_CLI " sh -c '" + command + "'");
        EXPECT_EQ(r.status, 0) << command;
        const std::string d = digest(r.output);
        if (write_to != nullptr) {
            written += d + " " + command + "\n";
            continue;
        }
        const auto h = held.find(command);
        ASSERT_NE(h, held.end()) << "no digest held for: " << command;
        EXPECT_EQ(d, h->second) << command;
    }
    if (write_to != nullptr) {
        std::ofstream out(write_to, std::ios::app);
        out << written;
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, ViewDigests, testing::ValuesIn(sample_names()),
                         [](const testing::TestParamInfo<std::string> &info) {
                             std::string n = info.param.substr(0, info.param.size() - 4);
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

}  // namespace
