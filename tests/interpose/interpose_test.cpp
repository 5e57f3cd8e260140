// The print library as the administration application loads it: opened by name, its
// two entry points looked up by name, while another provider of the database functions
// is loaded first. The print library must read through that provider.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "file_text.h"

namespace {

using print_kds = int (*)(int, void *, const char *);
using print_delta_kds = int (*)(int, void *, void *, const char *, const char *, const char *);
using read_counter = int (*)();
using read_hook = void (*)(void (*)(void *), void *);

using kds_test::read_file;

// The provider and the print library, loaded in that order for one test.
class Interposition : public testing::Test {
protected:
    void SetUp() override {
        provider = dlopen(KDS_FAKE_ACCS, RTLD_NOW | RTLD_GLOBAL);
        ASSERT_NE(provider, nullptr) << dlerror();
        library = dlopen(KDS_LIBRARY, RTLD_NOW);
        ASSERT_NE(library, nullptr) << dlerror();
        print = reinterpret_cast<print_kds>(dlsym(library, "PrintKDS"));
        delta = reinterpret_cast<print_delta_kds>(dlsym(library, "PrintDeltaKDS"));
        reads = reinterpret_cast<read_counter>(dlsym(provider, "fake_accs_reads"));
        on_next_read = reinterpret_cast<read_hook>(dlsym(provider, "fake_accs_on_next_read"));
        ASSERT_TRUE(print != nullptr && delta != nullptr && reads != nullptr && on_next_read != nullptr);
    }
    void TearDown() override {
        if (library != nullptr) dlclose(library);
        if (provider != nullptr) dlclose(provider);
    }

    void *provider = nullptr;
    void *library = nullptr;
    print_kds print = nullptr;
    print_delta_kds delta = nullptr;
    read_counter reads = nullptr;
    read_hook on_next_read = nullptr;
};

TEST_F(Interposition, AnotherProviderLoadedFirstServesThePrintLibrary) {
    // Nothing else of the library is visible.
    EXPECT_EQ(dlsym(library, "_ZN3kds10begin_reportERNS_9run_stateE"), nullptr);

    std::string report = testing::TempDir() + "interposed_report.txt";
    int before = reads();
    EXPECT_EQ(print(1, reinterpret_cast<void *>(0x1234), report.c_str()), 1);
    EXPECT_GT(reads(), before);
    EXPECT_EQ(read_file(report).substr(0, 2), "\r\n");

    std::string delta_report = testing::TempDir() + "interposed_delta.txt";
    before = reads();
    EXPECT_EQ(delta(1, nullptr, nullptr, report.c_str(), nullptr, delta_report.c_str()), 1);
    EXPECT_GT(reads(), before);
}

// What a database function does when it calls back into the library on the thread of
// the running report: both entry points, once on a file that holds an earlier report
// and once on a name that does not exist yet.
struct nested_calls {
    print_kds print;
    print_delta_kds delta;
    std::string existing;
    std::string missing;
    int results[4] = {-1, -1, -1, -1};
    int reasons[4] = {};  // errno after each
};

void call_back(void *arg) {
    auto *n = static_cast<nested_calls *>(arg);
    errno = 0;
    n->results[0] = n->print(1, nullptr, n->existing.c_str());
    n->reasons[0] = errno;
    n->results[1] = n->print(1, nullptr, n->missing.c_str());
    n->reasons[1] = errno;
    n->results[2] = n->delta(1, nullptr, nullptr, n->existing.c_str(), nullptr, n->existing.c_str());
    n->reasons[2] = errno;
    n->results[3] = n->delta(1, nullptr, nullptr, n->existing.c_str(), nullptr, n->missing.c_str());
    n->reasons[3] = errno;
}

TEST_F(Interposition, ACallFromInsideARunningCallIsRefusedAndTouchesNoFile) {
    const std::string dir = testing::TempDir();
    const std::string alone = dir + "nested_alone.txt";
    ASSERT_EQ(print(1, nullptr, alone.c_str()), 1);

    nested_calls n{print, delta, dir + "nested_existing.txt", dir + "nested_missing.txt"};
    std::ofstream(n.existing, std::ios::binary) << "an earlier report\r\n";
    std::remove(n.missing.c_str());
    for (int outer = 0; outer < 2; ++outer) {
        SCOPED_TRACE(outer == 0 ? "inside PrintKDS" : "inside PrintDeltaKDS");
        const std::string report = dir + "nested_outer.txt";
        for (int &r : n.results) r = -1;
        on_next_read(call_back, &n);
        const int result = outer == 0 ? print(1, nullptr, report.c_str())
                                       : delta(1, nullptr, nullptr, alone.c_str(), nullptr, report.c_str());
        EXPECT_EQ(result, 1);
        for (int r : n.results) EXPECT_EQ(r, 0);
        for (int reason : n.reasons) EXPECT_EQ(reason, EDEADLK);
        EXPECT_EQ(read_file(n.existing), "an earlier report\r\n");
        struct stat st;
        EXPECT_NE(stat(n.missing.c_str(), &st), 0);
        if (outer == 0) {
            EXPECT_EQ(read_file(report), read_file(alone));  // the outer report is whole
        }
    }
    // The lock is free again: the next call from this thread runs.
    const std::string after = dir + "nested_after.txt";
    EXPECT_EQ(print(1, nullptr, after.c_str()), 1);
    EXPECT_EQ(read_file(after), read_file(alone));
}

}  // namespace
