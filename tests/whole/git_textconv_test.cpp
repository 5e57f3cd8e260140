// The tool as the diff driver of git: with the two lines of set-up the README gives,
// `git diff` of a changed image shows the lines of the report that changed, and an
// image that does not load never stops `git log -p`.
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

const std::string office = KDS_SOURCE_DIR "/samples/office.kds";
const std::string office_changed = KDS_SOURCE_DIR "/samples/office-changed.kds";

// A new repository `archive` in a scratch directory, set up as the README says, in
// which git runs on its own (no system or user configuration, kdsprint found on PATH).
class GitArchive : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(run_command("git --version").status, 0)
            << "git is not installed: this test runs git with kdsprint as its diff driver";
        ASSERT_TRUE(dir.ok());
    }
    // Run the shell commands in the archive; their output, and the status of the last.
    kds_test::command_result in_archive(const std::string &commands) const {
        const std::string tool_dir = std::filesystem::path(KDS_CLI).parent_path();
        return run_command("export HOME=" + dir.path() + " GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null PATH=" +
                           tool_dir + ":$PATH && cd " + dir.path() + " && git init -q archive && cd archive"
                           " && echo '*.kds diff=kds' >> .gitattributes"
                           " && git config diff.kds.textconv \"kdsprint textconv\""
                           " && git config user.name test && git config user.email test@example.invalid"
                           " && " + commands);
    }
    kds_test::scratch_dir dir;
};

TEST_F(GitArchive, DiffOfAChangedImageShowsTheChangedReportLines) {
    kds_test::command_result r = in_archive("cp " + office + " office.kds && git add . && git commit -q -m office"
                                            " && cp " + office_changed + " office.kds && git diff --no-color");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(lines_with(r.output, '+', "Board room"), "+24     standard            Board room\n") << r.output;
    EXPECT_EQ(lines_with(r.output, '-', "Meeting room"), "-24     standard            Meeting room\n") << r.output;
    EXPECT_EQ(r.output.find("chars \"Board room\""), std::string::npos) << "the image lines were compared";
}

// A good image, the same image broken, and the mended image changed: git log -p shows
// all three commits, the broken one as its reason and its text, the mended one as the
// report again with the line that changed.
TEST_F(GitArchive, LogPassesAnImageThatDoesNotLoad) {
    kds_test::command_result r = in_archive("cp " + office + " office.kds && git add . && git commit -q -m good"
                                            " && echo 'frobnicate 3' >> office.kds && git commit -q -am broken"
                                            " && cp " + office_changed + " office.kds && git commit -q -am mended"
                                            " && git log -p --no-color");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("fatal"), std::string::npos) << r.output;
    const std::size_t mended = r.output.find("    mended\n");
    const std::size_t broken = r.output.find("    broken\n");
    const std::size_t good = r.output.find("    good\n");
    ASSERT_NE(mended, std::string::npos) << r.output;
    ASSERT_NE(broken, std::string::npos) << r.output;
    ASSERT_NE(good, std::string::npos) << r.output;
    EXPECT_TRUE(mended < broken && broken < good) << "newest first";
    const std::string mended_diff = r.output.substr(mended, broken - mended);
    const std::string broken_diff = r.output.substr(broken, good - broken);
    const std::string good_diff = r.output.substr(good);
    // The broken image: its reason and its text in place of the report.
    EXPECT_NE(broken_diff.find("\n+image does not load: line "), std::string::npos) << broken_diff;
    EXPECT_NE(broken_diff.find("\n+frobnicate 3\n"), std::string::npos) << broken_diff;
    EXPECT_NE(broken_diff.find("\n-24     standard            Meeting room\n"), std::string::npos) << broken_diff;
    // The mended image: the report again, with the new name; the good one: the report.
    EXPECT_EQ(lines_with(mended_diff, '+', "Board room"), "+24     standard            Board room\n") << mended_diff;
    EXPECT_NE(mended_diff.find("\n-frobnicate 3\n"), std::string::npos) << mended_diff;
    EXPECT_EQ(lines_with(good_diff, '+', "Meeting room"), "+24     standard            Meeting room\n") << good_diff;
}

}  // namespace
