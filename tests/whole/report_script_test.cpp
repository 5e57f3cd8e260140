// scripts/report.sh as people run it: it builds the tool only when a source changed,
// prints nothing of its own when nothing did, and shows the log of a build that fails.
// A stand-in cmake on the PATH records whether a build ran.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "command_run.h"
#include "file_text.h"
#include "scratch_dir.h"

namespace {

using kds_test::read_file;
using kds_test::run_command;
using kds_test::scratch_dir;

TEST(ReportScript, BuildsOnlyWhenASourceChangedAndShowsTheLogOfAFailedBuild) {
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    // A build folder whose tool is the tool of this build, and a cmake that only notes
    // its call, says something and exits with $FAKE_STATUS.
    ASSERT_EQ(run_command("mkdir -p " + dir / "build/cli " + dir / "bin").status, 0);
    std::ofstream(dir / "build/CMakeCache.txt") << "";
    ASSERT_EQ(symlink(KDS_CLI, (dir / "build/cli/kdsprint").c_str()), 0);
    std::ofstream(dir / "bin/cmake") << "#!/bin/sh\necho \"cmake $*\" >>" << dir / "calls"
                                     << "\necho 'compiler: a fault in a source'\nexit ${FAKE_STATUS:-0}\n";
    chmod((dir / "bin/cmake").c_str(), 0755);
    const std::string script = "KDS_TOOL_BUILD_DIR=" + dir / "build" + " PATH=" + dir / "bin" + ":$PATH " +
                               KDS_SOURCE_DIR "/scripts/report.sh --version";
    const std::string version = run_command(std::string(KDS_CLI) + " --version").output;

    struct run_case {
        const char *what;
        std::string before;  // shell commands run first
        int status;
        bool builds;
        bool tool_runs;
    };
    const run_case cases[] = {
        {"first run: builds", "", 0, true, true},
        {"nothing changed: runs the tool alone", "", 0, false, true},
        {"a source changed and the build fails", "echo changed >" + dir / "build/sources.stamp" + "; export FAKE_STATUS=1; ",
         2, true, false},
        {"the failed build is tried again", "export FAKE_STATUS=0; ", 0, true, true},
    };
    for (const run_case &c : cases) {
        unlink((dir / "calls").c_str());
        const kds_test::command_result r = run_command(c.before + script);
        EXPECT_EQ(r.status, c.status) << c.what;
        const bool built = access((dir / "calls").c_str(), F_OK) == 0;
        EXPECT_EQ(built, c.builds) << c.what;
        if (c.tool_runs) {
            EXPECT_EQ(r.output, version) << c.what;  // nothing before the tool's own output
        } else {
            EXPECT_NE(r.output.find("compiler: a fault in a source\n"), std::string::npos) << c.what << r.output;
            EXPECT_NE(r.output.find("the build of the tool failed"), std::string::npos) << c.what << r.output;
            EXPECT_EQ(r.output.find(version), std::string::npos) << c.what << r.output;
        }
    }
}

}  // namespace
