// The tool as the diff driver of git: with the two lines of set-up the README gives,
// `git diff` of a changed image shows the lines of the report that changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "command_run.h"
#include "scratch_dir.h"

namespace {

using kds_test::run_command;

// Lines of `text` that begin with `marker` and hold `word`, without their line ends.
std::string lines_with(const std::string &text, char marker, const std::string &word) {
    std::istringstream in(text);
    std::string line, found;
    while (std::getline(in, line))
        if (!line.empty() && line[0] == marker && line.find(word) != std::string::npos) {
            if (line.back() == '\r') line.pop_back();
            found += line + "\n";
        }
    return found;
}

TEST(GitTextconv, DiffOfAChangedImageShowsTheChangedReportLines) {
    ASSERT_EQ(run_command("git --version").status, 0)
        << "git is not installed: this test runs git with kdsprint as its diff driver";
    kds_test::scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    const std::string tool_dir = std::filesystem::path(KDS_CLI).parent_path();
    // Git on its own: no system or user configuration, kdsprint found on PATH.
    const std::string env = "HOME=" + dir.path() + " GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null PATH=" +
                            tool_dir + ":$PATH";
    const std::string script =
        "export " + env + " && cd " + dir.path() + " && git init -q archive && cd archive"
        " && echo '*.kds diff=kds' >> .gitattributes"
        " && git config diff.kds.textconv \"kdsprint report\""
        " && cp " KDS_SOURCE_DIR "/samples/office.kds office.kds"
        " && git add . && git -c user.name=test -c user.email=test@example.invalid commit -q -m office"
        " && cp " KDS_SOURCE_DIR "/samples/office-changed.kds office.kds"
        " && git diff --no-color";
    kds_test::command_result r = run_command(script);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(lines_with(r.output, '+', "Board room"), "+24     standard            Board room                           \n")
        << r.output;
    EXPECT_EQ(lines_with(r.output, '-', "Meeting room"), "-24     standard            Meeting room                         \n")
        << r.output;
    EXPECT_EQ(r.output.find("chars \"Board room\""), std::string::npos) << "the image lines were compared";
}

}  // namespace
