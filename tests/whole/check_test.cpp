// kdsprint check: the records no report reads (tables never read, or a form of record a
// table is never read in) and the strings with control characters, named by file and
// line, and the exit status over several images.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "command_run.h"

namespace {

// A directory of this test process, removed when the process ends.
struct test_directory {
    std::filesystem::path path =
        std::filesystem::path(testing::TempDir()) / ("check_test_" + std::to_string(getpid()));
    test_directory() { std::filesystem::create_directories(path); }
    ~test_directory() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// Writes an image file into the test directory and returns its path.
std::string write_image(const std::string &name, const std::string &text) {
    static const test_directory directory;
    const std::filesystem::path &dir = directory.path;
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Runs the check; `output` holds standard output only, `errors` standard error only.
struct check_result {
    int status;
    std::string output;
    std::string errors;
};
check_result check(const std::string &args) {
    const std::string errors_file = write_image("stderr.txt", "");
    kds_test::command_result r =
        kds_test::run_command("(" + std::string(KDS_CLI) + " check " + args + " 2>" + errors_file + ")");
    std::ifstream in(errors_file);
    return {r.status, r.output, std::string(std::istreambuf_iterator<char>(in), {})};
}

TEST(Check, FindingsNameFileAndLine) {
    struct check_case {
        std::string image;  // after the header line
        std::string says;   // expected standard output, with FILE for the file name
    };
    const check_case cases[] = {
        // Read tables, keyed records, every kind of other statement: clean.
        {"rec 10 0 - w 1\nrec 56 0 - digits \"10\"\nkey 83 0 bdigits \"1\"\ncountry 49\ndevice 0 1\n"
         "phylog 1 0 0 124\nrelport 1 0 101\nrec 55 0 - chars \"Desk\"\n",
         ""},
        // A table no report reads, and a typo of 55.
        {"rec 10 0 - w 1\nrec 4242 1 - w 1\n# note\nrec 65 0 - chars \"Desk\"\n",
         "FILE:3: record of table 4242, which the report never reads\n"
         "FILE:5: record of table 65, which the report never reads\n"},
        // Records of read tables in a form the report never reads: indexes where the table is
        // read without, none where it is read with one, one where it is read with two.
        {"rec 11 0 - w 1 2 3\nrec 11 - - w 1 2 3\nrec 171 - - w 1\nrec 156 0 - w 1\nrec 212 - - w 1\n"
         "rec 212 0 65535 w 1\nrec 212 2 0 chars \"A\"\n",
         "FILE:2: record 11 0 -, which the report never reads: it reads table 11 only as rec 11 - -\n"
         "FILE:4: record 171 - -, which the report never reads: it reads table 171 only as rec 171 I -\n"
         "FILE:5: record 156 0 -, which the report never reads: it reads table 156 only as rec 156 I J\n"
         "FILE:6: record 212 - -, which the report never reads: it reads table 212 only as rec 212 I - or "
         "rec 212 I J\n"},
        // Control characters in chars and bchars strings; \xFF ends a string and is no finding.
        {"rec 55 0 - chars \"A\\x09B\\x0A\" chars \"\\xFF\"\nkey 238 1 bchars \"Ann\\x85\"\n",
         "FILE:2: a string holds the control characters 0x09, 0x0A, which the report would print as it is\n"
         "FILE:3: a string holds the control character 0x85, which the report would print as it is\n"},
        // Table 350 shows bytes below 10 as digits; a byte of 10 or more is still a finding.
        {"rec 350 0 - chars \"Room \\x01\\x09\"\nrec 350 1 - chars \"\\x0B\"\n",
         "FILE:3: a string holds the control character 0x0B, which the report would print as it is\n"},
        // A record of an unread table with a control character gives both findings.
        {"rec 8 - - chars \"\\x07\"\n",
         "FILE:2: record of table 8, which the report never reads\n"
         "FILE:2: a string holds the control character 0x07, which the report would print as it is\n"},
    };
    int n = 0;
    for (const check_case &c : cases) {
        const std::string path = write_image("case" + std::to_string(++n) + ".kds", "kds-image 1\n" + c.image);
        check_result r = check(path);
        std::string expected = c.says;
        for (std::size_t p; (p = expected.find("FILE")) != std::string::npos;) expected.replace(p, 4, path);
        EXPECT_EQ(r.output, expected) << c.image;
        EXPECT_EQ(r.status, expected.empty() ? 0 : 1) << c.image;
        EXPECT_EQ(r.errors, "") << c.image;
    }
}

TEST(Check, ImageThatDoesNotLoadWinsTheExitStatus) {
    const std::string clean = write_image("clean.kds", "kds-image 1\nrec 10 0 - w 1\n");
    const std::string unread = write_image("unread.kds", "kds-image 1\nrec 4242 0 - w 1\n");
    const std::string broken = write_image("broken.kds", "kds-image 1\nrec 10 0\n");

    check_result r = check(clean + " " + broken + " " + unread);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.output, unread + ":2: record of table 4242, which the report never reads\n");
    EXPECT_EQ(r.errors, "kdsprint: " + broken + ":2: missing second index\n");

    EXPECT_EQ(check(clean + " " + unread).status, 1);
    EXPECT_EQ(check(clean + " " + clean).status, 0);
    r = check(clean + " /nonexistent/image.kds");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.errors.find("/nonexistent/image.kds: No such file or directory"), std::string::npos) << r.errors;

    r = check("- < " + unread);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "(standard input):2: record of table 4242, which the report never reads\n");

    r = check("");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.errors.find("check takes one or more image files"), std::string::npos) << r.errors;
}

// Every sample holds only records that a report reads.
TEST(Check, SamplesAreClean) {
    std::string samples;
    for (const auto &f : std::filesystem::directory_iterator(KDS_SOURCE_DIR "/samples"))
        if (f.path().extension() == ".kds") samples += " " + f.path().string();
    ASSERT_FALSE(samples.empty());
    check_result r = check(samples);
    EXPECT_EQ(r.status, 0) << r.output << r.errors;
    EXPECT_EQ(r.output, "");
}

}  // namespace
