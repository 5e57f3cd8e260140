// Runs of many images (report IMAGE... -d DIR, delta --pairs OLD_DIR NEW_DIR -d DIR) as a
// user runs them: the files each run writes, what it says, its last line and its exit
// status; the same files whatever the number of workers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "command_run.h"
#include "file_text.h"
#include "scratch_dir.h"

namespace {

using kds_test::read_file;
using kds_test::scratch_dir;

const std::string cli = KDS_CLI;
const std::string samples = KDS_SOURCE_DIR "/samples/";

// Run a bash script in `dir`, with $K standing for the tool.
kds_test::command_result run_in(const scratch_dir &dir, const std::string &script) {
    return kds_test::run_script_in(dir.path(), cli, script);
}

// The files under `folder` of `dir` with their bytes, by path relative to the folder.
std::map<std::string, std::string> files_in(const scratch_dir &dir, const std::string &folder) {
    std::map<std::string, std::string> files;
    for (const auto &e : std::filesystem::recursive_directory_iterator(dir / folder))
        files[e.path().lexically_relative(dir / folder)] = read_file(e.path());
    return files;
}

std::vector<std::string> names_of(const std::map<std::string, std::string> &files) {
    std::vector<std::string> names;
    for (const auto &[name, bytes] : files) names.push_back(name);
    return names;
}

// The fleet of the tests: three good images and one that does not load; in old/ and
// new/ two installations on both sides (x changed overnight, y not), one gone and one new.
void make_fleet(const scratch_dir &dir) {
    const std::string script =
        "cp " + samples + "office.kds a.kds && cp " + samples + "showcase.kds b.kds && cp " + samples +
        "office-changed.kds c.kds && printf \"kds-image 1\\nfrob\\n\" > bad.kds && mkdir -p out sub old new && "
        "cp a.kds sub/a.kds && cp a.kds old/x.kds && cp c.kds new/x.kds && cp b.kds old/y.kds && cp b.kds new/y.kds && "
        "cp a.kds old/gone.kds && cp c.kds new/added.kds && printf notes > new/notes.txt && cp a.kds old/Z.KDS && "
        "cp a.kds new/Z.KDS && cp a.kds new/.hidden.kds";
    ASSERT_EQ(run_in(dir, script).status, 0);
}

TEST(Batch, EachRunWritesItsFilesAndCountsThem) {
    struct batch_case {
        std::string script;
        int status;
        std::string single;                 // the single form that writes each file with -o
        std::vector<std::string> files;     // in out/
        std::string last_line;              // the run's last line on standard output; empty: none
        std::vector<std::string> messages;  // each found in the output
    };
    const batch_case cases[] = {
        {"$K report a.kds b.kds c.kds -d out", 0, "report", {"a.txt", "b.txt", "c.txt"}, "3 written, 0 failed", {}},
        // a bad image among good ones is named with its error; the others are written
        {"$K report a.kds bad.kds c.kds -d out -j 2", 1, "report", {"a.txt", "c.txt"}, "2 written, 1 failed",
         {"bad.kds:2:1: error: "}},
        {"$K report --short --utf8 a.kds -d out", 0, "report --short --utf8", {"a.txt"}, "1 written, 0 failed", {}},
        {"$K report --json a.kds b.kds -d out", 0, "report --json", {"a.jsonl", "b.jsonl"}, "2 written, 0 failed", {}},
        {"$K report --html a.kds --directory=out", 0, "report --html", {"a.html"}, "1 written, 0 failed", {}},
        // pairs: a name on one side only is said and fails; a file that is no image is no name
        {"$K delta --pairs old new -d out", 1, "delta", {"Z.delta.txt", "x.delta.txt", "y.delta.txt"},
         "3 written, 1 differed, 2 failed",
         {"kdsprint: old/gone.kds: no image of that name in new; no delta written",
          "kdsprint: new/added.kds: no image of that name in old; no delta written"}},
        {"$K delta --pairs old new -d out --exit-code --stat", 2, "delta --stat",
         {"Z.delta.txt", "x.delta.txt", "y.delta.txt"}, "3 written, 1 differed, 2 failed", {}},
        {"rm old/gone.kds new/added.kds; $K delta --pairs old new -d out --exit-code", 1, "delta",
         {"Z.delta.txt", "x.delta.txt", "y.delta.txt"}, "3 written, 1 differed, 0 failed", {}},
        {"rm old/gone.kds new/added.kds old/x.kds new/x.kds; $K delta --pairs --exit-code old new -d out --json", 0, "delta --json",
         {"Z.delta.jsonl", "y.delta.jsonl"}, "2 written, 0 differed, 0 failed", {}},
        // two images of one name: refused before any work
        {"$K report a.kds b.kds sub/a.kds -d out", 2, "", {}, "",
         {"kdsprint: a.kds and sub/a.kds would both be written to out/a.txt"}},
        {"$K report a.kds a.kds -d out", 2, "", {}, "", {"would both be written to out/a.txt"}},
        // a target that is one of the images is refused, and the others written
        {"ln a.kds out/a.txt; $K report a.kds b.kds -d out", 1, "report", {"a.txt", "b.txt"}, "1 written, 1 failed",
         {"kdsprint: out/a.txt is one of the images; refusing to overwrite it"}},
        // usage
        {"$K report a.kds b.kds", 2, "", {}, "", {"report takes one image file, or with -d DIR one or more"}},
        {"$K report a.kds -j 2", 2, "", {}, "", {"-j applies only with -d DIR"}},
        {"$K report a.kds -d out -j 0", 2, "", {}, "", {"'0' is not a value of -j"}},
        {"$K delta a.kds c.kds -d out", 2, "", {}, "", {"delta with -d DIR takes --pairs OLD_DIR NEW_DIR"}},
        {"$K delta --pairs old new", 2, "", {}, "", {"--pairs needs -d DIR"}},
        {"$K delta --pairs old nowhere -d out", 2, "", {}, "", {"cannot read the folder nowhere: No such file"}},
        {"$K report - -d out < a.kds", 2, "", {}, "", {"an image from standard input has no file name"}},
        {"$K report a.kds -d missing", 2, "", {}, "", {"kdsprint: missing: No such file or directory"}},
        {"$K report a.kds -d a.kds", 2, "", {}, "", {"kdsprint: a.kds: Not a directory"}},
        {"$K report a.kds -d out -o a.txt", 2, "", {}, "", {"-d and -o exclude each other"}},
        {"$K delta --pairs old new -d out -q", 2, "", {}, "", {"exclude each other"}},
    };
    for (const batch_case &c : cases) {
        scratch_dir dir;
        ASSERT_TRUE(dir.ok());
        make_fleet(dir);
        const kds_test::command_result r = run_in(dir, c.script);
        EXPECT_EQ(r.status, c.status) << c.script << "\n" << r.output;
        const auto written = files_in(dir, "out");
        EXPECT_EQ(names_of(written), c.files) << c.script;
        if (!c.last_line.empty()) {
            EXPECT_TRUE(r.output == c.last_line + "\n" || r.output.ends_with("\n" + c.last_line + "\n"))
                << c.script << "\n" << r.output;
        }
        for (const std::string &m : c.messages) EXPECT_NE(r.output.find(m), std::string::npos) << c.script << "\n" << m;
        // Each file holds what -o writes for its image or pair, by the same options.
        for (const auto &[name, bytes] : written) {
            if (name == "a.txt" && c.script.starts_with("ln ")) continue;  // the image, kept
            const std::string base = name.substr(0, name.find('.'));
            // an image of the pairs may end in ".KDS"
            const auto image = [&](const std::string &folder) {
                return std::filesystem::exists(dir / (folder + base + ".kds")) ? folder + base + ".kds"
                                                                               : folder + base + ".KDS";
            };
            const std::string images = c.single.starts_with("delta") ? image("old/") + " " + image("new/") : image("");
            const auto ref = run_in(dir, "$K " + c.single + " " + images + " -o ref.out");
            EXPECT_EQ(ref.status, 0) << c.single << "\n" << ref.output;
            EXPECT_EQ(bytes, read_file(dir / "ref.out")) << c.script << ": " << name << " against " << c.single;
        }
        EXPECT_EQ(read_file(dir / "a.kds"), read_file(samples + "office.kds")) << c.script;
        // Nothing is left beside the targets.
        for (const auto &[name, bytes] : written) EXPECT_FALSE(name.starts_with(".kdsprint-")) << c.script;
    }
}

// A run that fails to write a report leaves the earlier file of that report, and
// replaces the others.
TEST(Batch, FailedReportLeavesItsEarlierFile) {
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    make_fleet(dir);
    std::ofstream(dir / "out/bad.txt") << "the earlier report\r\n";
    std::ofstream(dir / "out/a.txt") << "the earlier report\r\n";
    const kds_test::command_result r = run_in(dir, "$K report a.kds bad.kds -d out");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_EQ(read_file(dir / "out/bad.txt"), "the earlier report\r\n");
    EXPECT_EQ(read_file(dir / "out/a.txt"), run_in(dir, "$K report a.kds --raw").output);
    EXPECT_EQ(names_of(files_in(dir, "out")), (std::vector<std::string>{"a.txt", "bad.txt"}));
}

// One worker and four write the same files, and say the same things (in any order).
TEST(Batch, OneWorkerAndFourWriteTheSameFiles) {
    const char *runs[] = {
        "$K report a.kds b.kds bad.kds c.kds sub/a.kds -d OUT/r -j J --short; "
        "$K report a.kds b.kds bad.kds c.kds -d OUT/r -j J --json; "
        "$K delta --pairs old new -d OUT/d -j J; "
        "$K delta --pairs old new -d OUT/d -j J --html",
    };
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    make_fleet(dir);
    std::map<std::string, std::map<std::string, std::string>> written;
    std::map<std::string, std::vector<std::string>> said;
    for (const char *jobs : {"1", "4"}) {
        std::string script = runs[0];
        const std::string out = std::string("out") + jobs;
        for (std::size_t at; (at = script.find("OUT")) != std::string::npos;) script.replace(at, 3, out);
        for (std::size_t at; (at = script.find(" J")) != std::string::npos;) script.replace(at, 2, std::string(" ") + jobs);
        ASSERT_EQ(run_in(dir, "mkdir -p " + out + "/r " + out + "/d").status, 0);
        const kds_test::command_result r = run_in(dir, script);
        written[jobs] = files_in(dir, out);
        std::vector<std::string> lines;
        for (std::size_t start = 0, end; (end = r.output.find('\n', start)) != std::string::npos; start = end + 1) {
            std::string line = r.output.substr(start, end - start);
            if (std::size_t at = line.find(out); at != std::string::npos) line.replace(at, out.size(), "OUT");
            lines.push_back(line);
        }
        std::sort(lines.begin(), lines.end());
        said[jobs] = lines;
    }
    EXPECT_EQ(names_of(written["1"]), (std::vector<std::string>{"d", "d/Z.delta.html", "d/Z.delta.txt", "d/x.delta.html", "d/x.delta.txt",
                                                                 "d/y.delta.html", "d/y.delta.txt", "r", "r/a.jsonl",
                                                                 "r/b.jsonl", "r/c.jsonl"}));
    EXPECT_TRUE(written["1"] == written["4"]);
    EXPECT_EQ(said["1"], said["4"]);
}

}  // namespace

namespace {

// A run ended by a signal at any moment (while its workers render, while it puts its
// files in place, or after) leaves each target old or new and no temporary file.
TEST(Batch, SignalLeavesEveryTargetOldOrNewAndNoTemporaryFile) {
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    make_fleet(dir);
    ASSERT_EQ(run_in(dir, "for i in $(seq 10 49); do cp b.kds sig$i.kds; echo earlier > out/sig$i.txt; done").status, 0);
    const std::string report = run_in(dir, "$K report b.kds --raw").output;
    for (const char *moment : {"0.02", "0.05", "0.1", "0.2", "0.4"}) {
        run_in(dir, std::string("$K report sig*.kds -d out -j 3 & sleep ") + moment + "; kill -TERM $!; wait");
        for (const auto &[name, bytes] : files_in(dir, "out")) {
            EXPECT_FALSE(name.starts_with(".kdsprint-")) << moment;
            EXPECT_TRUE(bytes == "earlier\n" || bytes == report) << moment << ": " << name;
        }
        EXPECT_EQ(files_in(dir, "out").size(), 40u) << moment;
        ASSERT_EQ(run_in(dir, "for i in $(seq 10 49); do echo earlier > out/sig$i.txt; done").status, 0);
    }
    // No worker is left behind: each ends with the tool.
    EXPECT_EQ(run_in(dir, "sleep 0.5; pgrep -f \"^" + cli + " report sig\"").output, "");
}

}  // namespace

namespace {

// A worker that ends by a signal while it renders (each worker here, at its first write)
// fails the report it was rendering, names it, and another worker takes its place for
// the reports left; the targets stay as they were.
TEST(Batch, WorkerThatEndsByASignalFailsItsReportAndIsReplaced) {
    const std::string preloaded = "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 LD_PRELOAD=" KDS_INTERRUPTED_CALLS;
    for (const char *jobs : {"1", "2"}) {
        scratch_dir dir;
        ASSERT_TRUE(dir.ok());
        make_fleet(dir);
        std::ofstream(dir / "out/b.txt") << "the earlier report\r\n";
        const kds_test::command_result r =
            run_in(dir, "KDS_SIGNAL_AT_WRITE=6 " + preloaded + " $K report a.kds b.kds c.kds -d out -j " + jobs);
        EXPECT_EQ(r.status, 1) << jobs;
        for (const char *image : {"a.kds", "b.kds", "c.kds"})
            EXPECT_NE(r.output.find(std::string("kdsprint: ") + image +
                                    ": no report: its worker process ended by signal 6 (Aborted)\n"),
                      std::string::npos)
                << jobs << "\n" << r.output;
        EXPECT_TRUE(r.output.ends_with("\n0 written, 3 failed\n")) << r.output;
        EXPECT_EQ(names_of(files_in(dir, "out")), std::vector<std::string>{"b.txt"});
        EXPECT_EQ(read_file(dir / "out/b.txt"), "the earlier report\r\n");
    }
}

}  // namespace

namespace {

// The files of a run are made safe together: one sync of the file system once all are
// written, then every rename, then a sync of the folder, and no sync of a single file;
// also when the run has more reports than it may hold files open, in rounds.
TEST(Batch, FilesOfARunAreSyncedOnceThenRenamed) {
    if (access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "no strace(1) to watch the tool's calls";
    scratch_dir dir;
    ASSERT_TRUE(dir.ok());
    make_fleet(dir);
    ASSERT_EQ(run_in(dir, "for i in $(seq 10 49); do cp " + samples + "empty.kds n$i.kds; done").status, 0);
    const kds_test::command_result r = run_in(
        // (the leak check of a sanitizer build cannot run under strace)
        dir, "ulimit -n 80; ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -f -qq -o calls -e trace=fsync,fdatasync,syncfs,renameat,renameat2,rename "
             "$K report n*.kds -d out -j 3");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "40 written, 0 failed\n");
    EXPECT_EQ(files_in(dir, "out").size(), 40u);
    // The calls in order, by name: syncfs, 40 renames, fsync of the folder.
    std::string calls;
    std::istringstream trace(read_file(dir / "calls"));
    for (std::string line; std::getline(trace, line);) {
        const std::size_t name = line.find_first_not_of("0123456789 ");
        if (name != std::string::npos && line.find(" = 0", name) != std::string::npos)
            calls += line.substr(name, line.find('(', name) - name) + " ";
    }
    std::string expected = "syncfs ";
    for (int i = 0; i < 40; ++i) expected += "renameat ";
    expected += "fsync ";
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(read_file(dir / "out/n10.txt"), run_in(dir, "$K report n10.kds --raw").output);
}

}  // namespace
