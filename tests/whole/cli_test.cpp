// The command-line tool: commands, output to a file or standard output, exit status
// and messages.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "command_run.h"
#include "file_text.h"

namespace {

using run_result = kds_test::command_result;

run_result run(const std::string &args) { return kds_test::run_command(std::string(KDS_CLI) + " " + args); }

using kds_test::read_file;

const std::string sample = KDS_SOURCE_DIR "/samples/office.kds";

TEST(Cli, HelpVersionAndUsageErrors) {
    struct usage_case {
        std::string args;
        int status;
        std::string says;
    };
    const usage_case cases[] = {
        {"--help", 0, "usage: kdsprint report IMAGE"},
        {"--version", 0, "kdsprint "},
        {"", 2, "no command given"},
        {"print " + sample, 2, "unknown command print"},
        {"report", 2, "report takes one image file"},
        {"delta " + sample, 2, "delta takes two image files"},
        {"report " + sample + " -o", 2, "-o needs a file name"},
        {"report " + sample + " --wide", 2, "unknown option --wide"},
        {"report /nonexistent/image.kds", 2, "/nonexistent/image.kds"},
        {"report " + sample + " -o /nonexistent-directory/r.txt", 1, "could not be written"},
    };
    for (const usage_case &c : cases) {
        run_result r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

TEST(Cli, BadImageNamesFileAndLine) {
    std::string bad = testing::TempDir() + "bad_image.kds";
    std::ofstream(bad) << "kds-image 1\nrec 56 5 -\nfrobnicate 3\n";
    run_result r = run("report " + bad);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find(bad + ":"), std::string::npos) << r.output;
}

TEST(Cli, ReportToStandardOutputEqualsReportToFile) {
    std::string file = testing::TempDir() + "cli_report.txt";
    ASSERT_EQ(run("report " + sample + " -o " + file).status, 0);
    run_result to_stdout = run("report " + sample);
    EXPECT_EQ(to_stdout.status, 0);
    EXPECT_EQ(to_stdout.output, read_file(file));
    run_result short_report = run("report --short " + sample);
    EXPECT_EQ(short_report.status, 0);
    EXPECT_LT(short_report.output.size(), to_stdout.output.size());
}

TEST(Cli, DeltaOfAnImageWithItselfIsTheTitleBlock) {
    std::string file = testing::TempDir() + "cli_delta.txt";
    ASSERT_EQ(run("delta " + sample + " " + sample + " -o " + file).status, 0);
    std::string text = read_file(file);
    ASSERT_GE(text.size(), 6u);
    EXPECT_EQ(text.substr(0, 2), "\r\n");
    EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
    EXPECT_NE(text.find(sample), std::string::npos);
    // A missing image writes nothing.
    std::string none = testing::TempDir() + "cli_delta_none.txt";
    std::remove(none.c_str());
    EXPECT_EQ(run("delta " + sample + " /nonexistent/new.kds -o " + none).status, 2);
    EXPECT_FALSE(std::ifstream(none).good());
}

}  // namespace
