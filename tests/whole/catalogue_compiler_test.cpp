// The catalogue compiler on catalogues it must reject: it names the file and line and
// exits with status 1, whatever the fault.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "command_run.h"
#include "scratch_dir.h"

namespace {

// Compile a fresh directory holding the base catalogue usa.txt with the given text.
kds_test::command_result compile(const std::string &catalogue) {
    kds_test::scratch_dir scratch;
    const std::filesystem::path dir = scratch.path();
    std::ofstream(dir / "usa.txt", std::ios::binary) << catalogue;
    const std::string command = std::string(KDS_CATALOGUE_COMPILER) + " " + dir.string() + " usa empty " +
                                (dir / "texts.cpp").string();
    return kds_test::run_command(command);
}

TEST(CatalogueCompiler, RejectsFaultsWithFileAndLine) {
    struct fault_case {
        std::string catalogue;
        std::string says;
    };
    const fault_case cases[] = {
        {"501 Date\n2048 Beyond\n", "usa.txt:2: number out of range: 2048"},
        {"99999999999999999999999 Huge\n", "usa.txt:1: number out of range: 99999999999999999999999"},
        {"@day 99999999999999999999 Huge\n", "usa.txt:1: number out of range"},
        {"501 Date\n501 Again\n", "usa.txt:2: text 501 given twice"},
        {"501 \"Date\n", "usa.txt:1: unterminated quoted text"},
        {"@frob x\n", "usa.txt:1: unknown family @frob"},
    };
    for (const fault_case &c : cases) {
        kds_test::command_result r = compile(c.catalogue);
        EXPECT_EQ(r.status, 1) << c.catalogue << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.catalogue << r.output;
    }
}

}  // namespace
