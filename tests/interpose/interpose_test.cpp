// The print library as the administration application loads it: opened by name, its
// two entry points looked up by name, while another provider of the database functions
// is loaded first. The print library must read through that provider.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "file_text.h"

namespace {

using print_kds = int (*)(int, void *, const char *);
using print_delta_kds = int (*)(int, void *, void *, const char *, const char *, const char *);
using read_counter = int (*)();

using kds_test::read_file;

TEST(Interposition, AnotherProviderLoadedFirstServesThePrintLibrary) {
    void *provider = dlopen(KDS_FAKE_ACCS, RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(provider, nullptr) << dlerror();
    void *library = dlopen(KDS_LIBRARY, RTLD_NOW);
    ASSERT_NE(library, nullptr) << dlerror();
    auto print = reinterpret_cast<print_kds>(dlsym(library, "PrintKDS"));
    auto delta = reinterpret_cast<print_delta_kds>(dlsym(library, "PrintDeltaKDS"));
    auto reads = reinterpret_cast<read_counter>(dlsym(provider, "fake_accs_reads"));
    ASSERT_NE(print, nullptr);
    ASSERT_NE(delta, nullptr);
    ASSERT_NE(reads, nullptr);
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
    dlclose(library);
    dlclose(provider);
}

}  // namespace
