// The command-line tool: commands, usage errors, standard input and output, messages,
// and how it replaces its output file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "command_run.h"
#include "file_text.h"
#include "scratch_dir.h"

namespace {

using kds_test::read_file;
using kds_test::run_command;
using kds_test::scratch_dir;
using run_result = kds_test::command_result;

const std::string cli = KDS_CLI;
const std::string sample = KDS_SOURCE_DIR "/samples/office.kds";
const std::string changed = KDS_SOURCE_DIR "/samples/office-changed.kds";
const std::string empty_image = KDS_SOURCE_DIR "/samples/empty.kds";
const std::string showcase = KDS_SOURCE_DIR "/samples/showcase.kds";

// Preloads the library that sends the tool a signal at a chosen moment (AddressSanitizer
// allows a library loaded before its own).
const std::string preloaded =
    "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 LD_PRELOAD=" KDS_INTERRUPTED_CALLS " ";

run_result run(const std::string &args) { return run_command(cli + " " + args); }

// Run a bash script in `dir`, with $K standing for the tool.
run_result run_in(const scratch_dir &dir, const std::string &script) {
    return kds_test::run_script_in(dir.path(), cli, script);
}

std::string report_of(const std::string &args) { return run(args).output; }

std::vector<std::string> entries(const scratch_dir &dir) {
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Everything in `dir`, its folders' contents included, as paths relative to it.
std::vector<std::string> tree(const scratch_dir &dir) {
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::recursive_directory_iterator(dir.path()))
        names.push_back(e.path().lexically_relative(dir.path()));
    std::sort(names.begin(), names.end());
    return names;
}

unsigned permission_bits(const std::string &path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0u;
}

void copy_file(const std::string &from, const std::string &to) { std::ofstream(to, std::ios::binary) << read_file(from); }

// The office image with station 3 named by a string that holds control bytes: ESC (with
// what would clear a terminal) and the C1 byte 0x85.
void write_image_with_controls(const std::string &path) {
    std::string text = read_file(changed);
    const std::string name = "chars \"Board room\"";
    text.replace(text.find(name), name.size(), "chars \"Bo\\x1B[2Jrd\\x85\"");
    std::ofstream(path, std::ios::binary) << text;
}

// ---- Usage ----------------------------------------------------------------------------

TEST(Cli, UsageErrorIsOneLineNamingTheProblem) {
    struct usage_case {
        std::string args;
        std::string problem;
    };
    const usage_case cases[] = {
        {"", "no command given"},
        {"print " + sample, "unknown command print"},
        {"report", "report takes one image file, or with -d DIR one or more"},
        {"report " + sample + " " + sample, "report takes one image file, or with -d DIR one or more"},
        {"delta " + sample, "delta takes two image files, OLD and NEW"},
        {"help extra", "help takes no operands"},
        {"report " + sample + " -o", "-o needs a value"},
        {"report " + sample + " -o ''", "'' is not a value of -o"},
        {"report " + sample + " --wide", "unknown option --wide"},
        {"--short=yes report " + sample, "--short takes no value"},
        {"report " + sample + " --shorter", "unknown option --shorter"},
        {"help --short", "--short does not apply to help"},
        {"delta - - < " + sample, "only one image can come from standard input"},
    };
    for (const usage_case &c : cases) {
        run_result r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.output, "kdsprint: " + c.problem + "; try 'kdsprint --help'\n") << c.args;
    }
}

TEST(Cli, HelpIsTheSameWhicheverWayItIsAsked) {
    run_result help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("usage: kdsprint [report] IMAGE"), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("--short  print the short report: date and time"), std::string::npos);
    for (const char *args : {"help", "-h", "report --help", "frobnicate --help"}) {
        run_result r = run(args);
        EXPECT_EQ(r.status, 0) << args;
        EXPECT_EQ(r.output, help.output) << args;
    }
    run_result version = run("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output.rfind("kdsprint ", 0), 0u) << version.output;
}

// ---- The command line as people type it --------------------------------------------------

// Each case is a bash script run in a directory that holds office.kds, changed.kds
// (office-changed.kds), night.kds (office.kds at another date and time), the showcase
// pair, and copies of office.kds named "report" and "-a.kds"; its standard output and
// error together are compared whole.
TEST(Cli, CommandLineAsPeopleTypeIt) {
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    copy_file(sample, dir / "office.kds");
    copy_file(changed, dir / "changed.kds");
    copy_file(sample, dir / "report");
    copy_file(sample, dir / "-a.kds");
    copy_file(sample, dir / "notes");
    copy_file(KDS_SOURCE_DIR "/samples/showcase.kds", dir / "showcase.kds");
    copy_file(KDS_SOURCE_DIR "/samples/showcase-changed.kds", dir / "showcase-changed.kds");
    std::string night = read_file(sample);
    for (auto [from, to] : {std::pair<std::string, std::string>{"rec 11 - - w 14 12 26", "rec 11 - - w 15 12 26"},
                            {"rec 15 - - w 0 9 30 0", "rec 15 - - w 0 2 15 0"}}) {
        ASSERT_NE(night.find(from), std::string::npos) << from;
        night.replace(night.find(from), from.size(), to);
    }
    std::ofstream(dir / "night.kds", std::ios::binary) << night;
    const std::string report = report_of("report " + sample);
    const std::string short_report = report_of("report --short " + sample);
    const std::string delta = run_in(dir, "$K delta office.kds changed.kds").output;
    const std::string same = run_in(dir, "$K delta office.kds office.kds").output;
    const std::string nightly = run_in(dir, "$K delta office.kds night.kds").output;
    ASSERT_NE(nightly, same);  // the first lines differ
    const std::string golden = KDS_SOURCE_DIR "/tests/golden/";
    const std::string golden_delta = read_file(golden + "office-changed.delta.txt");
    const std::string try_help = "; try 'kdsprint --help'\n";
    struct line_case {
        std::string script;
        int status;
        std::string output;
    };
    const line_case cases[] = {
        // An image, or "-", in the place of the command is its report.
        {"$K office.kds", 0, report},
        {"$K office.kds --short", 0, short_report},
        {"$K --short office.kds", 0, short_report},
        {"$K - < office.kds", 0, report},
        {"$K ./report", 0, report},
        {"$K notes", 0, report},
        {"$K report", 2, "kdsprint: report takes one image file, or with -d DIR one or more" + try_help},
        // A first word that holds "/", ends in .kds or names a file is an image, even
        // one that is not there; any other word that is no command is a usage error.
        {"$K nothing.kds", 2, "kdsprint: nothing.kds: No such file or directory\n"},
        {"$K offce.KDS --short", 2, "kdsprint: offce.KDS: No such file or directory\n"},
        {"$K ./nothing", 2, "kdsprint: ./nothing: No such file or directory\n"},
        {"$K archive/nothing", 2, "kdsprint: archive/nothing: No such file or directory\n"},
        {"$K nothing", 2, "kdsprint: unknown command nothing" + try_help},
        {"$K reprot", 2, "kdsprint: unknown command reprot" + try_help},
        // --output, options anywhere, -o once.
        {"$K office.kds --output=r.txt --utf8 && cat r.txt", 0, report},
        {"$K --output r.txt --utf8 report office.kds && cat r.txt", 0, report},
        {"$K -o r.txt office.kds -o s.txt", 2, "kdsprint: -o is given twice" + try_help},
        {"$K report -o r.txt office.kds --output=s.txt", 2, "kdsprint: --output is given twice" + try_help},
        // "--" ends the options.
        {"$K report -- -a.kds", 0, report},
        {"$K -- -a.kds", 0, report},
        {"$K report -a.kds", 2, "kdsprint: unknown option -a.kds" + try_help},
        {"$K report -- office.kds --short", 2, "kdsprint: report takes one image file, or with -d DIR one or more" + try_help},
        // The delta report below its title, as the library writes it.
        {"$K delta --raw office.kds changed.kds | tail -n +3", 0, golden_delta.substr(golden_delta.find("\r\n", 2) + 2)},
        // --exit-code: 0 the same, 1 different, 2 trouble; the first lines do not count.
        {"$K delta office.kds office.kds --exit-code", 0, same},
        {"$K delta office.kds changed.kds --exit-code", 1, delta},
        {"$K delta --exit-code office.kds night.kds", 0, nightly},
        {"$K delta --exit-code office.kds missing.kds", 2, "kdsprint: missing.kds: No such file or directory\n"},
        {"$K delta --exit-code office.kds changed.kds -o /dev/full", 2,
         "kdsprint: cannot write /dev/full: No space left on device\n"},
        {"$K delta --exit-code office.kds changed.kds -o office.kds", 2,
         "kdsprint: office.kds is one of the images; refusing to overwrite it\n"},
        // -q: the same, writing nothing.
        {"$K delta -q office.kds office.kds", 0, ""},
        {"$K delta office.kds changed.kds --quiet", 1, ""},
        {"$K delta -q office.kds night.kds", 0, ""},
        {"$K delta -q office.kds missing.kds", 2, "kdsprint: missing.kds: No such file or directory\n"},
        {"$K delta -q office.kds changed.kds -o d.txt", 2, "kdsprint: -q and -o exclude each other" + try_help},
        {"$K delta -q --stat office.kds changed.kds", 2, "kdsprint: -q and --stat exclude each other" + try_help},
        {"$K delta -q office.kds changed.kds --html", 2, "kdsprint: -q and --html exclude each other" + try_help},
        // Without them the exit codes stay: 0 written, 1 not written, 2 a bad image.
        {"$K delta office.kds changed.kds -o /dev/full", 1, "kdsprint: cannot write /dev/full: No space left on device\n"},
        {"$K delta office.kds missing.kds", 2, "kdsprint: missing.kds: No such file or directory\n"},
        // --stat: the differences by heading group.
        {"LC_ALL=C $K delta --stat office.kds changed.kds", 0, read_file(golden + "office-changed.stat.txt")},
        {"LC_ALL=C $K delta showcase.kds showcase-changed.kds --stat --exit-code", 1,
         read_file(golden + "showcase-changed.stat.txt")},
        {"$K delta --stat office.kds night.kds", 0, "0 groups, 0 lost, 0 new, 0 changed\n"},
        {"$K delta --stat office.kds changed.kds -o s.txt && cat s.txt", 0, read_file(golden + "office-changed.stat.txt")},
        {"$K delta --stat --html office.kds changed.kds", 2, "kdsprint: --html and --stat exclude each other" + try_help},
        {"$K delta --color=always --stat office.kds changed.kds", 2,
         "kdsprint: --color and --stat exclude each other" + try_help},
        {"$K report --stat office.kds", 2, "kdsprint: --stat does not apply to report" + try_help},
    };
    for (const line_case &c : cases) {
        run_result r = run_in(dir, c.script);
        EXPECT_EQ(r.status, c.status) << c.script;
        EXPECT_EQ(r.output, c.output) << c.script;
    }
}

// ---- Images -----------------------------------------------------------------------------

// Every error of an image that does not load, at the start of its line as editors read
// it; a file that cannot be read is the tool's message.
TEST(Cli, ImageThatDoesNotLoadIsNamedWithItsErrors) {
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    std::ofstream(dir / "bad.kds") << "kds-image 1\nrec 56 5 -\nfrobnicate 3\nrec 55 0 - char \"Ann\"\n"
                                      "rec 56 6 - digits \"12\"\nrec 56 6 - digits \"13\"\n";
    std::string many = "kds-image 1\n";
    for (int i = 0; i < 22; ++i) many += "rec 10 0 - w\n";
    std::ofstream(dir / "many.kds") << many;
    auto bad_errors = [](const std::string &file) {
        return file + ":3:1: error: unknown statement \"frobnicate\"\n" + file +
               ":4:12: error: unknown item \"char\"; did you mean \"chars\"?\n" + file +
               ":6:1: error: record 56 6 - repeated (first at line 5)\n";
    };
    std::string many_errors;
    for (int line = 2; line < 22; ++line)
        many_errors += dir / "many.kds:" + std::to_string(line) + ":12: error: w needs at least one value\n";
    many_errors += dir / "many.kds: error: and 2 more errors\n";
    struct image_case {
        std::string args;
        std::string says;  // standard output and error
    };
    const image_case cases[] = {
        {"report " + dir / "bad.kds", bad_errors(dir / "bad.kds")},
        {"report --json " + dir / "many.kds", many_errors},
        {"report - < " + dir / "bad.kds", bad_errors("(standard input)")},
        {"check " + dir / "bad.kds", bad_errors(dir / "bad.kds")},
        {"check -q " + dir / "many.kds", many_errors},
        {"delta " + sample + " " + dir / "bad.kds -o " + dir / "none.txt", bad_errors(dir / "bad.kds")},
        // Both images of a delta are named.
        {"delta --exit-code " + dir / "many.kds " + dir / "bad.kds", many_errors + bad_errors(dir / "bad.kds")},
        {"report " + dir / "missing.kds", "kdsprint: " + dir / "missing.kds: No such file or directory\n"},
        {"report " + dir.path(), "kdsprint: " + dir.path() + ": Is a directory\n"},
    };
    for (const image_case &c : cases) {
        run_result r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.output, c.says) << c.args;
    }
    EXPECT_EQ(entries(dir), (std::vector<std::string>{"bad.kds", "many.kds"}));  // nothing written
}

TEST(Cli, ReportToStandardOutputEqualsReportToFile) {
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    ASSERT_EQ(run("report " + sample + " -o " + dir / "r.txt").status, 0);
    run_result to_stdout = run("report --raw " + sample);
    EXPECT_EQ(to_stdout.status, 0);
    EXPECT_EQ(to_stdout.output, read_file(dir / "r.txt"));
    ASSERT_EQ(run("report " + sample + " --utf8 -o " + dir / "u.txt").status, 0);
    EXPECT_EQ(run("report " + sample).output, read_file(dir / "u.txt"));
    run_result short_report = run("report --short " + sample);
    EXPECT_EQ(short_report.status, 0);
    EXPECT_LT(short_report.output.size(), to_stdout.output.size());
}

TEST(Cli, DashReadsStandardInputAndWritesStandardOutput) {
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    // A file named "-" in the working directory is neither read nor written.
    copy_file(empty_image, dir / "-");
    const std::string report = report_of("report " + sample);
    run_result r = run_in(dir, "$K report - < " + sample);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, report);
    r = run_in(dir, "$K report -o - " + sample);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, report);
    EXPECT_EQ(read_file(dir / "-"), read_file(empty_image));
    EXPECT_EQ(entries(dir), std::vector<std::string>{"-"});
}

// An image gives the same report however it comes: a small file is read, a larger one
// (above 32 KB) mapped, standard input and a pipe read; the report's own bytes, in UTF-8,
// and the delta, whose block is the room of the old image's text.
TEST(Cli, ImageReadsAlikeFromAFileStandardInputAndAPipe) {
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    struct input_case {
        std::string image;
        std::string args;  // $I stands for the image as given
    };
    const input_case cases[] = {
        {empty_image, "report --raw $I"},
        {sample, "report --raw $I"},
        {showcase, "report --raw $I"},
        {showcase, "report --utf8 $I"},
        {showcase, "delta --raw $I " + changed},
        {sample, "delta --raw $I " + showcase},
        {sample, "textconv $I"},
    };
    // The delta's title names standard input without a date: only what follows it is compared.
    auto body = [](const std::string &args, const std::string &text) {
        return args.starts_with("delta") ? text.substr(std::min(text.size(), text.find("\r\n\r\n\r\n"))) : text;
    };
    for (const input_case &c : cases) {
        auto with = [&](const std::string &image) { return std::regex_replace(c.args, std::regex("\\$I"), image); };
        const std::string from_file = body(c.args, report_of(with(c.image)));
        EXPECT_GT(from_file.size(), 100u) << c.args;
        for (const std::string &script : {"$K " + with("-") + " < " + c.image, "cat " + c.image + " | $K " + with("-")}) {
            run_result r = run_in(dir, script);
            EXPECT_EQ(r.status, 0) << script;
            EXPECT_TRUE(body(c.args, r.output) == from_file) << script;
        }
    }
}

TEST(Cli, DeltaTitleShowsStandardInputAsDashWithoutDateAndTime) {
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    copy_file(empty_image, dir / "-");  // its date must not show
    const std::string from_files = report_of("delta " + sample + " " + changed);
    const std::string title_end = "\r\n\r\n\r\n";
    std::size_t body = from_files.find(title_end);
    ASSERT_NE(body, std::string::npos);
    struct dash_case {
        std::string args;
        std::string title_part;
    };
    const dash_case cases[] = {
        {"delta - " + changed + " < " + sample, "Configuration changes: - ( ) -> " + changed + " ("},
        {"delta " + sample + " - < " + changed, "Configuration changes: " + sample + " ("},
    };
    for (const dash_case &c : cases) {
        run_result r = run_in(dir, "$K " + c.args);
        EXPECT_EQ(r.status, 0) << c.args;
        std::size_t end = r.output.find(title_end);
        ASSERT_NE(end, std::string::npos) << r.output;
        std::string title = r.output.substr(0, end);
        EXPECT_NE(title.find(c.title_part), std::string::npos) << title;
        EXPECT_NE(title.find("- ( )"), std::string::npos) << title;
        EXPECT_EQ(r.output.substr(end), from_files.substr(body)) << c.args;
    }
}

// The title names both files with the date and time of their last change, in the
// local time (a year of this century with its four digits).
TEST(Cli, DeltaOfAnImageWithItselfIsTheTitleBlock) {
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    copy_file(sample, dir / "img.kds");
    ASSERT_EQ(run_in(dir, "TZ=UTC touch -d \"2005-03-05 09:07\" img.kds").status, 0);
    run_result r = run_in(dir, "TZ=UTC $K delta img.kds img.kds -o d.txt");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(read_file(dir / "d.txt"),
              "\r\nConfiguration changes: img.kds (5.03.2005 9:07) -> img.kds (5.03.2005 9:07)\r\n\r\n");
}

// ---- Output -----------------------------------------------------------------------------

TEST(Cli, OutputThatCannotBeWrittenNamesTheReason) {
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    struct failure_case {
        std::string target;
        std::string message;
    };
    const failure_case cases[] = {
        {"/nonexistent-directory/r.txt", "cannot create /nonexistent-directory/r.txt: No such file or directory"},
        {dir / "r.txt/x", "cannot create " + dir / "r.txt/x: Not a directory"},
        {"/dev/full", "cannot write /dev/full: No space left on device"},
        {dir.path(), "cannot write " + dir.path() + ": Is a directory"},
        {"/dev/fd/999", "cannot write /dev/fd/999: Bad file descriptor"},
    };
    std::ofstream(dir / "r.txt") << "earlier";
    for (const failure_case &c : cases) {
        run_result r = run("report " + sample + " -o " + c.target);
        EXPECT_EQ(r.status, 1) << c.target;
        EXPECT_EQ(r.output, "kdsprint: " + c.message + "\n") << c.target;
    }
    EXPECT_EQ(entries(dir), std::vector<std::string>{"r.txt"});
}

TEST(Cli, OutputThatIsOneOfTheImagesIsRefused) {
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    copy_file(sample, dir / "img.kds");
    ASSERT_EQ(run_in(dir, "ln -s img.kds link.kds && ln img.kds hard.kds").status, 0);
    const char *scripts[] = {
        "$K report img.kds -o img.kds",
        "$K report img.kds -o ./link.kds",
        "$K report img.kds -o hard.kds",
        "$K delta " KDS_SOURCE_DIR "/samples/empty.kds link.kds -o img.kds",
        "$K report - -o img.kds < img.kds",
        "$K report img.kds >> img.kds",
        "$K report img.kds -o /dev/stdout >> img.kds",
    };
    for (const char *script : scripts) {
        run_result r = run_in(dir, script);
        EXPECT_EQ(r.status, 2) << script;
        EXPECT_NE(r.output.find("is one of the images; refusing to overwrite it"), std::string::npos)
            << script << "\n" << r.output;
        EXPECT_EQ(read_file(dir / "img.kds"), read_file(sample)) << script;
    }
}

// A report that fails part-way (the file size limit is reached) leaves the earlier
// report and no temporary file, whether the limit's signal is ignored or ends the tool.
TEST(CliOutput, FailedReportLeavesTheEarlierReport) {
    struct limit_case {
        std::string command;
        const char *limit;  // in KiB, below the size of the new report
        bool ignore_signal;
    };
    const limit_case cases[] = {
        {"report " + sample, "20", true},
        {"report " + sample, "20", false},
        {"delta " + empty_image + " " + sample, "4", true},
        // the views of a small delta, held whole until their file is closed
        {"delta " + sample + " " + changed + " --short --html", "1", true},
        {"delta " + sample + " " + changed + " --short --color", "1", true},
    };
    for (const limit_case &c : cases) {
        scratch_dir dir;
        ASSERT_TRUE(dir.ok());
        std::ofstream(dir / "report.txt") << "the earlier report\r\n";
        std::string script = std::string("ulimit -f ") + c.limit + (c.ignore_signal ? "; trap \"\" XFSZ" : "") +
                             "; exec $K " + c.command + " -o report.txt";
        run_result r = run_in(dir, script);
        if (c.ignore_signal) {
            EXPECT_EQ(r.status, 1) << script;
            EXPECT_EQ(r.output, "kdsprint: cannot write report.txt: File too large\n") << script;
        } else {
            EXPECT_NE(r.status, 0) << script;
        }
        EXPECT_EQ(read_file(dir / "report.txt"), "the earlier report\r\n") << script;
        EXPECT_EQ(entries(dir), std::vector<std::string>{"report.txt"}) << script;
    }
}

// A file its user may not write is not replaced, though its directory would allow it.
// Checked as an unprivileged user: the permission bits do not bind root.
TEST(CliOutput, ReadOnlyFileIsNotReplaced) {
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    // As root, the folder and the file belong to nobody, who runs the tool.
    const bool root = geteuid() == 0;
    const std::string as_user = root ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    if (root && access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "running as root without setpriv(1)";
    if (root && run_command(as_user + cli + " --version").status != 0) {
        GTEST_SKIP() << "the unprivileged user nobody cannot run " << cli;
    }
    std::ofstream(dir / "r.txt") << "earlier";
    ASSERT_EQ(chmod((dir / "r.txt").c_str(), 0444), 0);
    if (root) {
        ASSERT_EQ(chown(dir.path().c_str(), 65534, 65534), 0);
        ASSERT_EQ(chown((dir / "r.txt").c_str(), 65534, 65534), 0);
    }
    run_result r = run_command("cd " + dir.path() + " && " + as_user + cli + " report " + empty_image + " -o r.txt");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "kdsprint: cannot write r.txt: Permission denied\n");
    EXPECT_EQ(read_file(dir / "r.txt"), "earlier");
    EXPECT_EQ(entries(dir), std::vector<std::string>{"r.txt"});
}

TEST(CliOutput, ReplacedFileKeepsItsPermissionBitsAndNewFileFollowsUmask) {
    const std::string report = report_of("report --raw " + empty_image);
    struct mode_case {
        int existing_mode;  // -1: no file yet
        const char *umask;
        unsigned expected;
    };
    const mode_case cases[] = {
        {0640, "022", 0640},
        {0604, "077", 0604},
        {-1, "022", 0644},
        {-1, "027", 0640},
    };
    for (const mode_case &c : cases) {
        scratch_dir dir;
        ASSERT_TRUE(dir.ok());
        if (c.existing_mode >= 0) {
            std::ofstream(dir / "r.txt") << "earlier";
            std::filesystem::permissions(dir / "r.txt", std::filesystem::perms(c.existing_mode));
        }
        run_result r = run_in(dir, std::string("umask ") + c.umask + "; $K report " + empty_image + " -o r.txt");
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(read_file(dir / "r.txt"), report);
        EXPECT_EQ(permission_bits(dir / "r.txt"), c.expected) << c.existing_mode << " " << c.umask;
    }
}

// A link is read from the folder that holds it, whatever the working folder.
TEST(CliOutput, SymbolicLinkIsFollowedAndItsTargetReplaced) {
    const std::string report = report_of("report --raw " + empty_image);
    struct link_case {
        const char *setup;    // the folders and links
        const char *target;   // what -o names
        const char *written;  // the file the report goes to
        std::vector<std::string> tree;  // everything in the folder afterwards
    };
    const link_case cases[] = {
        {"mkdir archive && ln -s archive/r.txt link.txt", "link.txt", "archive/r.txt",
         {"archive", "archive/r.txt", "link.txt"}},
        {"mkdir -p sub/archive && ln -s archive/r.txt sub/link.txt", "sub/link.txt", "sub/archive/r.txt",
         {"sub", "sub/archive", "sub/archive/r.txt", "sub/link.txt"}},
        {"mkdir -p archive sub && ln -s ../archive/r.txt sub/link.txt", "sub/link.txt", "archive/r.txt",
         {"archive", "archive/r.txt", "sub", "sub/link.txt"}},
        // a link to a link, each read from its own folder
        {"mkdir -p sub/archive && ln -s step.txt sub/link.txt && ln -s archive/r.txt sub/step.txt", "./sub/link.txt",
         "sub/archive/r.txt", {"sub", "sub/archive", "sub/archive/r.txt", "sub/link.txt", "sub/step.txt"}},
        // a link to a folder, and a folder part that is a link
        {"mkdir -p sub/archive && ln -s sub/archive to && ln -s r.txt sub/archive/link.txt", "to/link.txt",
         "sub/archive/r.txt", {"sub", "sub/archive", "sub/archive/link.txt", "sub/archive/r.txt", "to"}},
    };
    for (const link_case &c : cases) {
        for (bool target_exists : {true, false}) {
            scratch_dir dir;
            ASSERT_TRUE(dir.ok());
            ASSERT_EQ(run_in(dir, c.setup).status, 0) << c.setup;
            if (target_exists) std::ofstream(dir / c.written) << "earlier";
            run_result r = run_in(dir, "$K report " + empty_image + " -o " + c.target);
            EXPECT_EQ(r.status, 0) << c.setup << "\n" << r.output;
            EXPECT_EQ(read_file(dir / c.written), report) << c.setup;
            EXPECT_EQ(tree(dir), c.tree) << c.setup;
        }
    }
}

TEST(CliOutput, TargetThatIsNoRegularFileIsWrittenInPlace) {
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    const std::string report = report_of("report --raw " + empty_image);
    // Each side waits for the other: a tool that fails to open the pipe makes the test
    // fail after its time limit instead of hanging.
    run_result r = run_in(dir, "mkfifo pipe && { timeout 30 $K report " + empty_image +
                                   " -o pipe & timeout 30 cat pipe > out.txt; wait $!; }");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe"));
    EXPECT_EQ(read_file(dir / "out.txt"), report);
    EXPECT_EQ(run("report " + empty_image + " -o /dev/null").status, 0);
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

// /dev/stdout and its kin name a descriptor the tool was given: it is written through,
// not replaced, so that a file opened with >> keeps its text.
TEST(CliOutput, NamedDescriptorIsWrittenThrough) {
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    const std::string report = report_of("report --raw " + empty_image);
    const std::string image = " report " + empty_image + " -o ";
    const char *targets[] = {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1", "out", "./to-out"};
    for (const char *target : targets) {
        run_result r = run_in(dir, std::string("rm -f log && echo earlier > log && ln -sf /dev/stdout out && "
                                               "ln -sf out to-out && $K") + image + target + " >> log && cat log");
        EXPECT_EQ(r.status, 0) << target << "\n" << r.output.substr(0, 300);
        EXPECT_EQ(r.output, "earlier\n" + report) << target;
    }
    run_result r = run_in(dir, "echo earlier > log && $K" + image + "/dev/fd/3 3>> log && cat log");
    EXPECT_EQ(r.output, "earlier\n" + report);
    r = run_in(dir, "$K" + image + "/dev/stdout | cat");
    EXPECT_EQ(r.output, report);
    r = run_in(dir, "$K" + image + "/dev/stdin < log");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "kdsprint: cannot write /dev/stdin: Bad file descriptor\n");
}

// In a shared folder (sticky and writable by all, as /tmp) a link is followed only
// when it belongs to the user or to the folder's owner; a user who is not root does not
// replace a file of another user, nor one in a folder the user may not write. Needs
// root, to make files of other users, and setpriv(1), to run the tool as them.
TEST(CliOutput, SharedFoldersAndFilesOfOtherUsers) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make files of other users";
    if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "needs setpriv(1) to run the tool as another user";
    const std::string report = report_of("report --raw " + empty_image);
    constexpr int root = 0, nobody = 65534, other = 65533;
    const std::string refused_link = "kdsprint: refusing to follow shared/r.txt: a symbolic link in the shared folder "
                                     "shared that belongs neither to you nor to the folder's owner\n";
    struct shared_case {
        const char *setup;  // run as root in a folder that everyone may enter
        int user;           // who runs kdsprint report EMPTY -o target
        const char *target;
        int status;
        std::string message;
        const char *check;  // holds afterwards, checked as root ("report" holds the report)
    };
    const shared_case cases[] = {
        // a link that another user planted
        {"mkdir -m 1777 shared && echo earlier > victim && ln -s ../victim shared/r.txt && chown -h 65534 shared/r.txt",
         root, "shared/r.txt", 2, refused_link, "[ \"$(cat victim)\" = earlier ]"},
        {"mkdir -m 1777 shared && ln -s ../made shared/r.txt && chown -h 65534 shared/r.txt", root, "shared/r.txt", 2,
         refused_link, "[ ! -e made ]"},
        {"mkdir -m 1777 shared real && ln -s ../real shared/d && chown -h 65534 shared/d", root, "shared/d/r.txt", 2,
         "kdsprint: refusing to follow shared/d: a symbolic link in the shared folder shared that belongs neither to "
         "you nor to the folder's owner\n",
         "[ ! -e real/r.txt ]"},
        {"mkdir -m 1777 shared && echo earlier > victim && ln -s \"$PWD/shared/r.txt\" link && "
         "ln -s ../victim shared/r.txt && chown -h 65534 shared/r.txt",
         root, "link", 2,
         "kdsprint: refusing to follow DIR/shared/r.txt: a symbolic link in the shared folder DIR/shared that "
         "belongs neither to you nor to the folder's owner\n",
         "[ \"$(cat victim)\" = earlier ]"},
        // links that the shared folder's rule lets pass
        {"mkdir -m 1777 shared && echo earlier > victim && ln -s ../victim shared/r.txt", root, "shared/r.txt", 0, "",
         "cmp -s report victim"},
        {"mkdir -m 1777 shared && chown 65534 shared && ln -s made shared/r.txt && chown -h 65534 shared/r.txt", other,
         "shared/r.txt", 0, "", "cmp -s report shared/made"},
        {"mkdir -m 0777 shared && echo earlier > victim && ln -s ../victim shared/r.txt && chown -h 65534 shared/r.txt",
         root, "shared/r.txt", 0, "", "cmp -s report victim"},
        {"mkdir -m 1775 shared && echo earlier > victim && ln -s ../victim shared/r.txt && chown -h 65534 shared/r.txt",
         root, "shared/r.txt", 0, "", "cmp -s report victim"},
        // a file of another user
        {"mkdir -m 0777 group && echo earlier > group/r.txt && chmod 666 group/r.txt && chown 65533 group/r.txt", nobody,
         "group/r.txt", 2,
         "kdsprint: refusing to replace group/r.txt: it belongs to another user and would become yours; to write it "
         "in place, redirect the output: > group/r.txt\n",
         "[ \"$(cat group/r.txt)\" = earlier ] && [ \"$(stat -c %u:%a group/r.txt)\" = 65533:666 ]"},
        {"mkdir -m 0777 group && echo earlier > group/r.txt && chmod 666 group/r.txt && chown 65533 group/r.txt", root,
         "group/r.txt", 0, "", "cmp -s report group/r.txt && [ \"$(stat -c %u:%a group/r.txt)\" = 65533:666 ]"},
        {"mkdir -m 0777 group && echo earlier > group/r.txt && chown 65534 group/r.txt", nobody, "group/r.txt", 0, "",
         "cmp -s report group/r.txt && [ \"$(stat -c %u group/r.txt)\" = 65534 ]"},
        // a file the user may write in a folder the user may not
        {"mkdir -m 0755 fixed && echo earlier > fixed/r.txt && chown 65534 fixed/r.txt", nobody, "fixed/r.txt", 1,
         "kdsprint: cannot replace fixed/r.txt: its folder is not writable to you, though the file is; to write it in "
         "place, redirect the output: > fixed/r.txt\n",
         "[ \"$(cat fixed/r.txt)\" = earlier ]"},
        {"mkdir -m 0755 fixed", nobody, "fixed/r.txt", 1, "kdsprint: cannot create fixed/r.txt: Permission denied\n",
         "[ ! -e fixed/r.txt ]"},
    };
    const std::string tool_check = run_command("setpriv --reuid=65534 --regid=65534 --clear-groups " + cli +
                                               " report " + empty_image + " > /dev/null").output;
    if (!tool_check.empty()) GTEST_SKIP() << "the user nobody cannot run the tool here: " << tool_check;
    for (const shared_case &c : cases) {
        scratch_dir dir;
        ASSERT_TRUE(dir.ok());
        ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
        std::ofstream(dir / "report", std::ios::binary) << report;
        ASSERT_EQ(run_in(dir, c.setup).status, 0) << c.setup;
        const std::string as = "setpriv --reuid=" + std::to_string(c.user) + " --regid=" + std::to_string(c.user) +
                               " --clear-groups ";
        run_result r = run_command("cd " + dir.path() + " && " + as + cli + " report " + empty_image + " -o " + c.target);
        EXPECT_EQ(r.status, c.status) << c.setup << "\n" << r.output;
        EXPECT_EQ(r.output, std::regex_replace(c.message, std::regex("DIR"), dir.path())) << c.setup;
        EXPECT_EQ(run_in(dir, std::string(c.check) + " && [ -z \"$(find . -name \".kdsprint-*\")\" ]").status, 0)
            << c.setup << "\nafterwards: " << c.check;
    }
}

// A signal that ends the tool while it writes leaves the earlier file and nothing
// beside it: at a write into the file, and between its temporary name and its rename.
// The unnamed file of the usual case, and the named one of a file system without
// unnamed files.
TEST(CliOutput, SignalLeavesTheEarlierFileAndNoTemporaryFile) {
    const char *ending[] = {"HUP", "INT", "QUIT", "TERM", "PIPE", "ALRM", "USR1", "USR2", "XCPU", "XFSZ", "RTMIN"};
    struct moment_case {
        const char *at;  // the preloaded library's variable
        bool unnamed;
    };
    const moment_case moments[] = {
        {"KDS_SIGNAL_AT_WRITE", true}, {"KDS_SIGNAL_AT_RENAME", true},
        {"KDS_SIGNAL_AT_WRITE", false}, {"KDS_SIGNAL_AT_RENAME", false}};
    for (const moment_case &m : moments) {
        for (const char *sig : ending) {
            scratch_dir dir;
            ASSERT_TRUE(dir.ok());
            std::ofstream(dir / "r.txt") << "earlier";
            const std::string script = std::string(m.at) + "=$(kill -l " + sig + ") " +
                                       (m.unnamed ? "" : "KDS_NO_TMPFILE=1 ") + preloaded + "$K report " +
                                       empty_image + " -o r.txt";
            run_result r = run_in(dir, script);
            EXPECT_NE(r.status, 0) << script;
            EXPECT_EQ(read_file(dir / "r.txt"), "earlier") << script;
            EXPECT_EQ(entries(dir), std::vector<std::string>{"r.txt"}) << script;
        }
    }
    // SIGKILL cannot be caught: while the report is written, its file has no name.
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    std::ofstream(dir / "r.txt") << "earlier";
    EXPECT_NE(run_in(dir, "KDS_SIGNAL_AT_WRITE=9 " + preloaded + "$K report " + empty_image + " -o r.txt").status, 0);
    EXPECT_EQ(entries(dir), std::vector<std::string>{"r.txt"});
    // A signal that the caller ignores stays ignored, and the report is written.
    const std::string report = report_of("report --raw " + empty_image);
    for (const char *at : {"KDS_SIGNAL_AT_WRITE", "KDS_SIGNAL_AT_RENAME"}) {
        run_result r = run_in(dir, std::string("trap \"\" TERM; ") + at + "=15 KDS_NO_TMPFILE=1 " + preloaded + "$K report " +
                                       empty_image + " -o r.txt");
        EXPECT_EQ(r.status, 0) << at << "\n" << r.output;
        EXPECT_EQ(read_file(dir / "r.txt"), report) << at;
        EXPECT_EQ(entries(dir), std::vector<std::string>{"r.txt"}) << at;
    }
}

// Writers of one file at once each replace it with a whole report.
TEST(CliOutput, WritersAtOnceEachLeaveAWholeReport) {
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    run_result r = run_in(dir, "for i in 1 2 3 4; do $K report " + sample +
                                   " -o r.txt & pids=\"$pids $!\"; done; for p in $pids; do wait $p || exit 1; done");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(read_file(dir / "r.txt"), report_of("report --raw " + sample));
    EXPECT_EQ(entries(dir), std::vector<std::string>{"r.txt"});
}

// ---- Plain text: the report's own bytes or UTF-8 --------------------------------------

// Each command's output against the report's own bytes made into the form it should
// have by real tools: iconv for the character set, sed for the line ends.
TEST(CliText, UtfEightAndRawFormsOfThePlainText) {
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    const std::string to_utf8 = " | iconv -f ISO-8859-1 -t UTF-8";
    const std::string unix_lines = to_utf8 + " | sed \"s/[ \\t\\r]*\\$//\"";
    struct form_case {
        std::string command;   // run in the scratch directory, $K the tool
        std::string expected;  // a command that gives the expected bytes
    };
    const form_case cases[] = {
        {"LC_ALL=C $K report " + showcase + " --utf8", "$K report " + showcase + " --raw" + unix_lines},
        {"LC_ALL=C.UTF-8 $K report " + showcase + " --utf8", "$K report " + showcase + " --raw" + unix_lines},
        {"$K report --short " + showcase + " --utf8", "$K report --short " + showcase + " --raw" + unix_lines},
        {"$K report " + showcase + " --raw --utf8", "$K report " + showcase + " --raw" + unix_lines},  // the last one holds
        {"$K report " + showcase + " --utf8 -o r.txt && cat r.txt", "$K report " + showcase + " --raw" + unix_lines},
        {"$K textconv " + showcase, "$K report " + showcase + " --raw" + unix_lines},
        {"$K textconv - < " + sample, "$K report " + sample + " --raw" + unix_lines},
        // Standard output gets UTF-8 whatever the locale, a file named with -o the
        // report's own bytes, and --raw those bytes on standard output.
        {"LC_ALL=C $K report " + showcase, "$K report " + showcase + " --raw" + unix_lines},
        {"LC_ALL=C.UTF-8 $K report " + showcase + " > r.txt && cat r.txt", "$K report " + showcase + " --utf8"},
        {"LC_ALL=C.UTF-8 $K report " + showcase + " --utf8 --raw", "$K report " + showcase + " -o r.txt && cat r.txt"},
        // The delta converts the character set only: its CR, LF and spaces stay.
        {"$K delta " + sample + " " + changed + " --utf8", "$K delta --raw " + sample + " " + changed + to_utf8},
        {"LC_ALL=C $K delta " + sample + " " + changed, "$K delta --raw " + sample + " " + changed + to_utf8},
        {"$K delta " + empty_image + " " + showcase + " --utf8", "$K delta " + empty_image + " " + showcase + " -o d.txt && cat d.txt" + to_utf8},
    };
    for (const form_case &c : cases) {
        run_result got = run_in(dir, c.command);
        run_result expected = run_in(dir, c.expected);
        EXPECT_EQ(got.status, 0) << c.command << "\n" << got.output.substr(0, 300);
        ASSERT_EQ(expected.status, 0) << c.expected;
        EXPECT_EQ(got.output, expected.output) << c.command;
    }
}

// As a new user tries it: the plain pipe finds the name under any locale, in a pipe and
// with standard output a file.
TEST(CliText, PlainPipeFindsTheNameUnderAnyLocale) {
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    for (const char *locale : {"C", "C.UTF-8"})
        for (const char *how : {"$K " KDS_SOURCE_DIR "/samples/showcase.kds | grep -c \"Café Größe\"",
                                "$K " KDS_SOURCE_DIR "/samples/showcase.kds > r.txt && grep -c \"Café Größe\" r.txt"}) {
            run_result r = run_in(dir, std::string("export LC_ALL=") + locale + "; " + how);
            EXPECT_EQ(r.output, "1\n") << locale << " " << how;
        }
}

TEST(CliText, GrepFindsANameAndNoLineEndsWithCarriageReturnOrSpace) {
    for (const char *locale : {"C.UTF-8", "C"}) {
        const std::string report = "LC_ALL=" + std::string(locale) + " " + cli + " report " + showcase + " --utf8";
        run_result found = run_command(report + " | grep \"Café Größe\"");
        EXPECT_EQ(found.status, 0) << locale;
        EXPECT_NE(found.output.find("Café Größe"), std::string::npos) << locale;
        run_result ends = run_command(report + " | grep -c \"$(printf \"\\r\\$\\| \\$\")\"");
        EXPECT_EQ(ends.output, "0\n") << locale << ": lines that end with CR or a space";
    }
}

TEST(CliText, ControlBytesFromAnImageShowAsReplacementCharacter) {
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    write_image_with_controls(dir / "controls.kds");
    const std::string shown = "Bo\xEF\xBF\xBD[2Jrd\xEF\xBF\xBD";  // U+FFFD for each
    struct control_case {
        std::string args;
        std::string line_end;  // after the name's column
    };
    const control_case cases[] = {
        {"report controls.kds --utf8", "\n"},
        {"textconv controls.kds", "\n"},
        {"delta " + changed + " controls.kds --utf8", "\n"},  // a changed line, with LF alone as the delta has it
    };
    for (const control_case &c : cases) {
        run_result r = run_in(dir, "$K " + c.args);
        EXPECT_EQ(r.status, 0) << c.args;
        EXPECT_EQ(r.output.find('\x1B'), std::string::npos) << c.args;
        EXPECT_EQ(r.output.find('\x85'), std::string::npos) << c.args;
        std::size_t at = r.output.find(shown);
        ASSERT_NE(at, std::string::npos) << c.args << "\n" << r.output;
        std::size_t end = r.output.find('\n', at);
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(r.output.substr(end + 1 - c.line_end.size(), c.line_end.size()), c.line_end) << c.args;
    }
}

// Without --utf8 or --raw the plain text on standard output is UTF-8 on a terminal too,
// whatever the locale; --raw gives the report's own bytes, with control characters from
// the image as '?' on a terminal; a file named with -o gets the report's own bytes.
TEST(CliText, TerminalGetsUtfEightAndNoControlCharacterFromAnImage) {
    if (access("/usr/bin/script", X_OK) != 0) GTEST_SKIP() << "no script(1) to give the tool a terminal";
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    write_image_with_controls(dir / "controls.kds");
    const std::string utf8_name = "Café Größe", latin1_name = "Caf\xE9 Gr\xF6\xDF" "e";
    const std::string replaced = "Bo\xEF\xBF\xBD[2Jrd\xEF\xBF\xBD", questioned = "Bo?[2Jrd?";
    struct terminal_case {
        std::string locale;
        std::string args;
        const std::string *name;  // as it shows
    };
    const terminal_case cases[] = {
        {"C.UTF-8", "report " + showcase, &utf8_name},
        {"C.UTF-8", "report " + showcase + " -o -", &utf8_name},
        {"C.UTF-8", "report " + showcase + " --raw", &latin1_name},
        {"C", "report " + showcase, &utf8_name},
        {"C", "report " + showcase + " --utf8", &utf8_name},
        {"C.UTF-8", "report " + showcase + " -o r.txt && cat r.txt", &latin1_name},
        {"C", "textconv " + showcase, &utf8_name},
        {"C", "report controls.kds", &replaced},
        {"C", "report controls.kds --raw", &questioned},
        {"C.UTF-8", "report controls.kds --raw -o /dev/tty", &questioned},
        {"C", "delta " + changed + " controls.kds --color=never", &replaced},
        {"C", "delta " + changed + " controls.kds --color=never --raw", &questioned},
    };
    for (const terminal_case &c : cases) {
        run_result r = run_command("cd " + dir.path() + " && LC_ALL=" + c.locale + " /usr/bin/script -qec '" + cli +
                                   " " + c.args + "' /dev/null </dev/null");
        EXPECT_NE(r.output.find(*c.name), std::string::npos) << c.locale << " " << c.args;
        if (c.args.find("controls") != std::string::npos) {
            EXPECT_EQ(r.output.find_first_of("\x1B\x85"), std::string::npos) << c.locale << " " << c.args;
        }
    }
}

// ---- Standard output ------------------------------------------------------------------

TEST(CliOutput, StandardOutputIsWrittenThroughWithoutTemporaryFile) {
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    const std::string report = report_of("report " + sample);
    const std::string delta = report_of("delta " + sample + " " + changed);
    struct through_case {
        std::string script;
        std::string expected;
    };
    const through_case cases[] = {
        {"echo earlier > out.txt && $K report " + sample + " >> out.txt && cat out.txt", "earlier\n" + report},
        {"echo earlier > out.txt && $K delta " + sample + " " + changed + " >> out.txt && cat out.txt",
         "earlier\n" + delta},
        {"TMPDIR=/nonexistent $K report " + sample, report},
        {"TMPDIR=/nonexistent $K delta " + sample + " " + changed, delta},
    };
    for (const through_case &c : cases) {
        run_result r = run_in(dir, "rm -f out.txt && " + c.script);
        EXPECT_EQ(r.status, 0) << c.script << "\n" << r.output.substr(0, 300);
        EXPECT_EQ(r.output, c.expected) << c.script;
    }
}

// A report that fails part-way to standard output (the file size limit is reached)
// exits 1 and leaves what was written: the start of the report.
TEST(CliOutput, FailureOnStandardOutputLeavesWhatWasWritten) {
    const std::string unix_lines = " | iconv -f ISO-8859-1 -t UTF-8 | sed \"s/[ \\t\\r]*\\$//\"";
    struct partway_case {
        std::string args;
        std::string whole;  // a command that writes the whole text
    };
    const partway_case cases[] = {
        {"report " + showcase, "$K report " + showcase},
        {"report " + showcase + " --raw", "$K report " + showcase + " --raw"},
        {"report " + showcase + " --utf8", "$K report " + showcase + " --raw" + unix_lines},
        {"delta " + empty_image + " " + showcase, "$K delta " + empty_image + " " + showcase},
        {"delta " + empty_image + " " + showcase + " --html", "$K delta " + empty_image + " " + showcase + " --html"},
    };
    for (const partway_case &c : cases) {
        scratch_dir dir;
        ASSERT_TRUE(dir.ok());
        run_result r = run_in(dir, "ulimit -f 20; trap \"\" XFSZ; exec $K " + c.args + " > out.txt");
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_EQ(r.output, "kdsprint: cannot write standard output: File too large\n") << c.args;
        const std::string written = read_file(dir / "out.txt");
        const std::string whole = run_in(dir, c.whole).output;
        EXPECT_EQ(written.size(), 20u * 1024) << c.args;
        EXPECT_EQ(written, whole.substr(0, written.size())) << c.args;
        EXPECT_EQ(entries(dir), std::vector<std::string>{"out.txt"}) << c.args;
    }
}

// ---- textconv ----------------------------------------------------------------------------

// An image that does not load gives one line with its reason, then the file's own text,
// so that git can show the commit; only usage and a file that cannot be read fail.
TEST(CliTextconv, ImageThatDoesNotLoadGivesItsReasonAndText) {
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    std::ofstream(dir / "bad.kds", std::ios::binary) << "kds-image 1\r\nrec 56 5 -\r\nfrob\x1B[2J 3\r\n";
    run_result r = run_in(dir, "$K textconv bad.kds");
    EXPECT_EQ(r.status, 0);
    const std::string reason = r.output.substr(0, r.output.find('\n') + 1);
    EXPECT_TRUE(std::regex_match(reason, std::regex("image does not load: line 3(, column [0-9]+)?: "
                                                    "unknown statement .*\n")))
        << reason;
    EXPECT_EQ(reason.find("bad.kds"), std::string::npos) << "git names a temporary file: " << reason;
    EXPECT_EQ(r.output.substr(reason.size()), "kds-image 1\nrec 56 5 -\nfrob\xEF\xBF\xBD[2J 3\n");

    // The first error, and how many more there are.
    std::ofstream(dir / "three.kds", std::ios::binary) << "kds-image 1\nrec 10 0\nfrob\nrec 10 0 - w x\n";
    r = run_in(dir, "$K textconv three.kds");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "image does not load: line 2, column 9: missing second index; and 2 more errors\n"
                        "kds-image 1\nrec 10 0\nfrob\nrec 10 0 - w x\n");
    std::ofstream(dir / "two.kds", std::ios::binary) << "kds-image 1\nfrob\nfrob\n";
    r = run_in(dir, "$K textconv two.kds");
    EXPECT_EQ(r.output.substr(0, r.output.find('\n')),
              "image does not load: line 2, column 1: unknown statement \"frob\"; and 1 more error");
    std::ofstream(dir / "utf16.kds", std::ios::binary) << "\xFF\xFEk";
    r = run_in(dir, "$K textconv utf16.kds");
    EXPECT_EQ(r.output.substr(0, r.output.find('\n')),
              "image does not load: the file is UTF-16 text; image files are UTF-8 text");

    // A long file shows its first 2,000 lines.
    {
        std::ofstream long_file(dir / "long.kds");
        long_file << "not an image\n";
        for (int i = 2; i <= 2500; ++i) long_file << "line " << i << "\n";
    }
    r = run_in(dir, "$K textconv long.kds");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 2001);
    EXPECT_NE(r.output.find("\nnot an image\n"), std::string::npos);
    EXPECT_NE(r.output.find("\nline 2000\n"), std::string::npos);
    EXPECT_EQ(r.output.find("line 2001"), std::string::npos);

    struct failure_case {
        std::string args;
        std::string says;
    };
    const failure_case failures[] = {
        {"textconv missing.kds", "kdsprint: missing.kds: No such file or directory\n"},
        {"textconv", "kdsprint: textconv takes one image file; try 'kdsprint --help'\n"},
        {"textconv bad.kds bad.kds", "kdsprint: textconv takes one image file; try 'kdsprint --help'\n"},
        {"textconv bad.kds --short", "kdsprint: --short does not apply to textconv; try 'kdsprint --help'\n"},
    };
    for (const failure_case &c : failures) {
        r = run_in(dir, "$K " + c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.output, c.says) << c.args;
    }
}

}  // namespace
