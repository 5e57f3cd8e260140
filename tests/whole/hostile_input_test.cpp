// The tool and the image loader given hostile or unlucky input: endless and huge
// images, memory that runs out, names so long that a message could lose its reason,
// control characters in names and in image words, output that cannot be written.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "accs_image.h"
#include "command_run.h"
#include "file_text.h"
#include "scratch_dir.h"

namespace {

using kds_test::read_file;
using kds_test::run_command;
using kds_test::scratch_dir;
using run_result = kds_test::command_result;

const std::string cli = KDS_CLI;
const std::string showcase = KDS_SOURCE_DIR "/samples/showcase.kds";
const std::string office_changed = KDS_SOURCE_DIR "/samples/office-changed.kds";

// Run a bash script in `dir`, with $K standing for the tool.
run_result run_in(const scratch_dir &dir, const std::string &script) {
    return kds_test::run_script_in(dir.path(), cli, script);
}

const std::string too_large = "larger than 256 MiB, the most an image file may hold";

// ---- Endless and huge input -------------------------------------------------------------

TEST(HostileInput, ImageBeyondTheLimitIsRefusedWhereverItComesFrom) {
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    struct limit_case {
        std::string script;
        std::string says;  // the whole of what the tool writes
    };
    const limit_case cases[] = {
        {"$K report /dev/zero", "kdsprint: /dev/zero: " + too_large + "\n"},
        {"$K check /dev/zero", "kdsprint: /dev/zero: " + too_large + "\n"},
        {"yes | $K report -", "kdsprint: (standard input): " + too_large + "\n"},
        {"truncate -s 268435457 big.kds && $K report big.kds", "kdsprint: big.kds: " + too_large + "\n"},
    };
    for (const limit_case &c : cases) {
        run_result r = run_in(dir, c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_EQ(r.output, c.says) << c.script;
    }
    // An image of exactly the largest size is read and parsed (it is no image).
    run_result r = run_in(dir, "truncate -s 268435456 big.kds && $K check -q big.kds");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.output.find(too_large), std::string::npos) << r.output;
    EXPECT_EQ(r.output.rfind("big.kds:1:1: error: ", 0), 0u) << r.output;
}

TEST(HostileInput, LoaderRefusesAFileBeyondTheLimit) {
    char err[200];
    EXPECT_EQ(accs_load_image("/dev/zero", err, sizeof err), nullptr);
    EXPECT_EQ(std::string(err), "/dev/zero: " + too_large);
}

TEST(HostileInput, RunningOutOfMemoryIsOneLine) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
#endif
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    // 200 MB of address space: enough to start, too little to hold the largest image.
    for (const char *script : {"ulimit -v 200000 && $K report /dev/zero", "ulimit -v 200000 && yes | $K check -"}) {
        run_result r = run_in(dir, script);
        EXPECT_EQ(r.status, 2) << script;
        EXPECT_EQ(r.output, "kdsprint: out of memory\n") << script;
    }
}

// ---- Messages ---------------------------------------------------------------------------

TEST(HostileInput, MessagesAboutLongNamesKeepTheirReason) {
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    // Folders of 100 characters each, five deep: a path of more than 510 characters.
    std::string deep = dir.path();
    for (char c : std::string("abcde")) deep += "/" + std::string(100, c);
    ASSERT_EQ(run_command("mkdir -p " + deep).status, 0);
    std::ofstream(deep + "/bad.kds") << "kds-image 1\nfrobnicate 3\n";
    run_result r = run_command(cli + " report " + deep + "/bad.kds");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.output, deep + "/bad.kds:2:1: error: unknown statement \"frobnicate\"\n");

    // An output of more than 1,200 characters in a folder that does not exist.
    std::string missing = dir / "missing";
    for (int i = 0; i < 12; ++i) missing += "/" + std::string(100, 'y');
    missing += "/r.txt";
    r = run_command(cli + " report " + showcase + " -o " + missing);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "kdsprint: cannot create " + missing + ": No such file or directory\n");
}

// Control characters and bidi controls in names and in the words of an image show as
// escapes in messages and findings: the edges of the C0 and C1 ranges, DEL, a byte that
// is no UTF-8 and the bidi controls.
TEST(HostileInput, MessagesShowControlCharactersAsEscapes) {
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    struct message_case {
        std::string file;   // written into the scratch folder unless empty
        std::string args;   // after $K
        int status;
        std::string says;
    };
    const message_case cases[] = {
        {"kds-image 1\n\x1b]0;pwned\x07\x1b[2J\n", "report i.kds", 2,
         "i.kds:2:1: error: unknown statement \"\\x1B]0;pwned\\x07\\x1B[2J\"\n"},
        {"kds-image 1\nx\x01\x1f\x7fy\n", "report i.kds", 2,
         "i.kds:2:1: error: unknown statement \"x\\x01\\x1F\\x7Fy\"\n"},
        {"kds-image 1\nx\xc2\x80\xc2\x9f\xe2\x80\xaey\xe2\x81\xa6\n", "check i.kds", 2,
         "i.kds:2:1: error: unknown statement \"x\\u0080\\u009F\\u202Ey\\u2066\"\n"},
        {"", "report \"$(printf \"new\\nline\\x1b[2J\\xe2\\x80\\xae\\x9b.kds\")\"", 2,
         "kdsprint: new\\x0Aline\\x1B[2J\\u202E\\x9B.kds: No such file or directory\n"},
    };
    for (const message_case &c : cases) {
        if (!c.file.empty()) std::ofstream(dir / "i.kds", std::ios::binary) << c.file;
        run_result r = run_in(dir, "$K " + c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.output, c.says) << c.args;
    }
    // A finding names its file as a message does.
    std::ofstream(dir / "tab\there.kds", std::ios::binary) << read_file(KDS_SOURCE_DIR "/samples/empty.kds");
    run_result r = run_in(dir, "$K check tab*.kds");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output.rfind("tab\\x09here.kds: ", 0), 0u) << r.output;
}

// A report or delta written with the report's own bytes whose values hold control
// characters says so once for each image that holds them; the UTF-8 forms, -q and
// textconv do not.
TEST(HostileInput, OwnBytesWithControlCharactersOfAnImageAreNamed) {
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    std::string text = read_file(office_changed);
    const std::string name = "chars \"Board room\"";
    text.replace(text.find(name), name.size(), "chars \"Bo\\x0D\\x0A-- forged\\x1B[2J\"");
    std::ofstream(dir / "i.kds", std::ios::binary) << text;
    const std::string said = "kdsprint: i.kds: values of the image hold control characters, written as they are; "
                             "\x27kdsprint check i.kds\x27 lists them\n";
    struct raw_case {
        std::string args;
        int status;
        std::string says;  // on standard error
    };
    const raw_case cases[] = {
        {"report --raw i.kds", 0, said},
        {"report i.kds -o r.txt", 0, said},
        {"report i.kds", 0, ""},
        {"report i.kds --utf8 -o r.txt", 0, ""},
        {"textconv i.kds", 0, ""},
        {"delta --raw " + office_changed + " i.kds", 0, said},
        {"delta " + office_changed + " i.kds -o r.txt --exit-code", 1, said},
        {"delta i.kds i.kds -o r.txt", 0, ""},  // the delta holds no line of a value
        {"delta " + office_changed + " i.kds", 0, ""},
        {"delta -q " + office_changed + " i.kds", 1, ""},
    };
    for (const raw_case &c : cases) {
        run_result r = run_in(dir, "$K " + c.args + " 2>&1 >/dev/null");
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.output, c.says) << c.args;
    }
}

// A file name with control characters: the colour view's title and the page show them
// as escapes, the delta report's title as '?', its date and time still those of the file.
TEST(HostileInput, FileNamesInDeltaTitlesAreMadeHarmless) {
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    const std::string name = "o\x1b[2J\nx.kds";
    std::ofstream(dir / name, std::ios::binary) << read_file(office_changed);
    struct title_case {
        std::string args;
        std::string shows;
    };
    const title_case cases[] = {
        {"delta --color=always n*.kds o*.kds", "o\\x1B[2J\\x0Ax.kds ("},
        {"delta --html n*.kds o*.kds", "o\\x1B[2J\\x0Ax.kds"},
        {"delta --raw n*.kds o*.kds", "o?[2J?x.kds ("},
        {"delta n*.kds o*.kds", "o?[2J?x.kds ("},
    };
    std::ofstream(dir / "n.kds", std::ios::binary) << read_file(showcase);
    for (const title_case &c : cases) {
        run_result r = run_in(dir, "$K " + c.args);
        EXPECT_EQ(r.status, 0) << c.args;
        EXPECT_NE(r.output.find(c.shows), std::string::npos) << c.args << "\n" << r.output.substr(0, 400);
        EXPECT_EQ(r.output.find("[2J\n"), std::string::npos) << c.args;
        EXPECT_EQ(r.output.find("( )"), std::string::npos) << c.args;  // the dates are there
    }
}

// ---- Output that cannot be written ---------------------------------------------------------

TEST(HostileInput, CheckWhoseFindingsCannotBeWrittenIsTrouble) {
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    run_result r = run_in(dir, "$K check " + showcase + " >/dev/full");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.output, "kdsprint: cannot write the findings: No space left on device\n");
}

TEST(HostileInput, HelpAndVersionThatCannotBeWrittenSaySo) {
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    for (const char *args : {"--help", "help", "--version"}) {
        run_result r = run_in(dir, std::string("$K ") + args + " >/dev/full");
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_EQ(r.output, std::string("kdsprint: cannot write ") + (args[2] == 'v' ? "the version" : "the help") +
                                ": No space left on device\n")
            << args;
    }
}

TEST(HostileInput, CheckReadsStandardInputOnce) {
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    run_result r = run_in(dir, "$K check - - < " + showcase);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.output, "kdsprint: only one image can come from standard input; try \x27kdsprint --help\x27\n");
}

// textconv's text of an image that does not load has LF as its only control character.
TEST(HostileInput, TextconvOfAnUnloadableImageHoldsNoTab) {
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    std::ofstream(dir / "i.kds", std::ios::binary) << "kds-image 1\nrec\t56 x\n";
    run_result r = run_in(dir, "$K textconv i.kds");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output.find('\t'), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("rec\xEF\xBF\xBD" "56 x\n"), std::string::npos) << r.output;
}

}  // namespace
