// The folders of the print library are stacked: a file includes headers of its own
// folder and of the folders below it, never of a folder above. contracts/ stands beside
// the stack: every folder may include it, and it includes nothing of the stack.
// The tool, the benchmarks and the fuzz targets stand above the library and come in
// through its door alone: the entries of api/ and the sink and event headers that the
// views read; a file that looks inside on purpose is named with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <regex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Top to bottom.
constexpr std::array<std::string_view, 8> stack = {
    "api", "delta", "elements", "captions", "formatters", "texts", "output", "run",
};
constexpr std::string_view beside = "contracts";

// Position of a folder in the stack; stack.size() for contracts/, -1 for a folder that
// has no place.
int level(std::string_view folder) {
    auto it = std::find(stack.begin(), stack.end(), folder);
    if (it != stack.end()) return static_cast<int>(it - stack.begin());
    return folder == beside ? static_cast<int>(stack.size()) : -1;
}

// A tree of planted files in the test's folder, removed before and after.
struct planted_tree {
    fs::path root;
    explicit planted_tree(const std::string &name) : root(fs::path(testing::TempDir()) / name) { fs::remove_all(root); }
    ~planted_tree() { fs::remove_all(root); }
    void write(const std::string &name, const std::string &text) const {
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name) << text;
    }
};

// Every include of a file under `src` that runs against the order, as
// "folder/file: included path", and every folder without a place in the order.
std::vector<std::string> faults(const fs::path &src) {
    std::vector<std::string> found;
    const std::regex include_line(R"(^\s*#\s*include\s*"([a-z_]+)/[^"]*")");
    for (const fs::directory_entry &dir : fs::directory_iterator(src)) {
        if (!dir.is_directory()) continue;
        const std::string folder = dir.path().filename().string();
        const int own = level(folder);
        if (own < 0) {
            found.push_back(folder + "/: not a folder of the stack");
            continue;
        }
        for (const fs::directory_entry &file : fs::recursive_directory_iterator(dir.path())) {
            if (!file.is_regular_file()) continue;
            std::ifstream in(file.path());
            std::string text;
            while (std::getline(in, text)) {
                std::smatch m;
                if (!std::regex_search(text, m, include_line)) continue;
                const std::string target = m[1].str();
                const int to = level(target);
                if (to < 0 && !fs::is_directory(src / target)) continue;  // not a folder of src/
                const bool upward = to < own || (own == level(beside) && to != own);
                if (to < 0 || upward)
                    found.push_back(fs::relative(file.path(), src).string() + ": " + m[0].str().substr(m[0].str().find('"')));
            }
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The library's door: the headers of src/ that the tool's folders may include (the build
// puts the same list, and only it, into the door folder of the tool: CMakeLists.txt).
constexpr std::string_view door[] = {
    "api/report_entries.h", "api/catalogue.h",     "delta/delta_sink.h",
    "output/report_sink.h", "run/line_records.h",  "captions/cell_columns.h",
};

// The folders above the library.
constexpr std::string_view above[] = {"cli", "tools", "fuzz", "bench"};

// A file above the library that includes more of it than the door, and why.
struct white_box {
    std::string_view file;
    std::string_view reason;
};

// clang-format off
constexpr white_box white_boxes[] = {
    {"tools/report_reference.cpp", "writes the report reference from the library's own tables"},
    {"fuzz/fuzz_image_parser.cpp", "reads every record back through the database functions as the library declares them"},
    {"fuzz/fuzz_report.cpp",       "holds every line against the room and the width of the line buffer"},
    {"fuzz/fuzz_delta.cpp",        "writes the delta report on a run state of its own beside the recorded comparison"},
    {"fuzz/delta_promises.h",      "records the comparison's steps on a run state of its own"},
    {"fuzz/delta_promises.cpp",    "checks each event against the steps of the comparison that made it"},
    {"bench/report_bench.cpp",     "measures one rendering alone, on a run state of its own"},
    {"bench/db_read_bench.cpp",    "measures the database reads as the library makes them"},
};
// clang-format on

// Every include of a file in the folders above the library (under `root`) that reaches
// into src/ past the door, as "folder/file: included path"; every file of the tool
// (cli/) that names the run state; and every white-box file that does not exist or
// needs no exception.
std::vector<std::string> door_faults(const fs::path &root, std::span<const white_box> exceptions) {
    std::vector<std::string> found;
    const std::regex include_line(R"re(^\s*#\s*include\s*"(([a-z_]+)/[^"]*)")re");
    std::vector<std::string> needed;  // the white-box files that reach inside
    for (std::string_view folder : above) {
        if (!fs::is_directory(root / folder)) continue;
        for (const fs::directory_entry &file : fs::recursive_directory_iterator(root / folder)) {
            if (!file.is_regular_file()) continue;
            const std::string name = fs::relative(file.path(), root).generic_string();
            const bool white = std::any_of(exceptions.begin(), exceptions.end(),
                                           [&](const white_box &w) { return w.file == name; });
            std::ifstream in(file.path());
            std::string text;
            while (std::getline(in, text)) {
                if (folder == "cli" && text.find("run_state") != std::string::npos)
                    found.push_back(name + ": names run_state");
                std::smatch m;
                if (!std::regex_search(text, m, include_line) || level(m[2].str()) < 0) continue;
                if (std::find(std::begin(door), std::end(door), m[1].str()) != std::end(door)) continue;
                if (white) {
                    needed.push_back(name);
                    continue;
                }
                found.push_back(name + ": \"" + m[1].str() + "\"");
            }
        }
    }
    for (const white_box &w : exceptions)
        if (std::find(needed.begin(), needed.end(), w.file) == needed.end())
            found.push_back(std::string(w.file) + ": white box without need");
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// The parts of the tool: the command line, the commands and the output targets in cli/
// itself, above the views (cli/views/) and the check of an image (cli/check/), which
// include only their own folder's files. Every include of a part that names a file of
// cli/ outside its own folder, as "part/file: included name".
std::vector<std::string> part_faults(const fs::path &cli) {
    std::vector<std::string> found;
    const std::regex include_line(R"re(^\s*#\s*include\s*"([^"/]+)")re");
    for (const char *part : {"views", "check"}) {
        if (!fs::is_directory(cli / part)) continue;
        for (const fs::directory_entry &file : fs::directory_iterator(cli / part)) {
            std::ifstream in(file.path());
            std::string text;
            while (std::getline(in, text)) {
                std::smatch m;
                if (!std::regex_search(text, m, include_line) || fs::exists(cli / part / m[1].str())) continue;
                bool in_tool = fs::exists(cli / m[1].str());
                for (const char *other : {"views", "check"}) in_tool = in_tool || fs::exists(cli / other / m[1].str());
                if (in_tool) found.push_back(std::string(part) + "/" + file.path().filename().string() + ": " + m[1].str());
            }
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST(IncludeOrder, EveryIncludeOfThePrintLibraryRunsDownward) {
    EXPECT_EQ(faults(fs::path(KDS_SOURCE_DIR) / "src"), std::vector<std::string>{});
}

TEST(IncludeOrder, FindsIncludesThatRunUpwardOrLeaveTheStack) {
    const planted_tree tree("kds_include_order");
    const fs::path &root = tree.root;
    auto write = [&](const std::string &name, const std::string &text) { tree.write(name, text); };
    write("api/entry.cpp", "#include \"delta/d.h\"\n#include \"run/r.h\"\n#include \"contracts/c.h\"\n#include <cstdio>\n");
    write("delta/d.h", "#include \"api/entry.h\"\n");                 // into api/
    write("captions/c.cpp", "#include \"captions/own.h\"\n  #  include \"elements/e.h\"\n");
    write("run/r.h", "#include \"run/s.h\"\n#include \"output/o.h\"\n#include \"kdsprint.h\"\n");
    write("contracts/c.h", "#include \"run/r.h\"\n");               // the boundary leans on the stack
    write("extras/x.h", "\n");                                       // a folder with no place
    write("texts/t.cpp", "#include \"extras/x.h\"\n");
    const std::vector<std::string> expected = {
        "captions/c.cpp: \"elements/e.h\"",
        "contracts/c.h: \"run/r.h\"",
        "delta/d.h: \"api/entry.h\"",
        "extras/: not a folder of the stack",
        "run/r.h: \"output/o.h\"",
        "texts/t.cpp: \"extras/x.h\"",
    };
    EXPECT_EQ(faults(root), expected);
}

TEST(IncludeOrder, TheToolComesInThroughTheDoorAlone) {
    for (const white_box &w : white_boxes) EXPECT_FALSE(w.reason.empty()) << w.file;
    EXPECT_EQ(door_faults(fs::path(KDS_SOURCE_DIR), white_boxes), std::vector<std::string>{});
}

TEST(IncludeOrder, TheViewsAndTheCheckIncludeNothingOfTheToolAboveThem) {
    EXPECT_EQ(part_faults(fs::path(KDS_SOURCE_DIR) / "cli"), std::vector<std::string>{});
}

TEST(IncludeOrder, FindsAPartOfTheToolThatIncludesUpward) {
    const planted_tree tree("kds_parts");
    const fs::path &root = tree.root;
    auto write = [&](const std::string &name, const std::string &text) { tree.write(name, text); };
    write("command_line.h", "#include \"views/v.h\"\n");
    write("views/v.h", "#include \"w.h\"\n#include \"accs_image.h\"\n#include \"command_line.h\"\n");  // up
    write("views/w.h", "\n");
    write("check/c.cpp", "#include \"w.h\"\n#include \"c.h\"\n");                     // into the views
    write("check/c.h", "\n");
    EXPECT_EQ(part_faults(root), (std::vector<std::string>{"check/c.cpp: w.h", "views/v.h: command_line.h"}));
}

TEST(IncludeOrder, FindsAToolThatReachesPastTheDoor) {
    const planted_tree tree("kds_door");
    const fs::path &root = tree.root;
    auto write = [&](const std::string &name, const std::string &text) { tree.write(name, text); };
    write("cli/views/v.cpp", "#include \"delta/delta_sink.h\"\n#include \"views/own.h\"\n#include \"accs_image.h\"\n");
    write("cli/c.cpp", "#include \"api/report_entries.h\"\n#include \"delta/delta_steps.h\"\n");  // past the door
    write("cli/s.h", "struct held { kds::run_state *rs; };\n");                                  // a second run state
    write("bench/b.cpp", "  #  include \"run/run_state.h\"\n");                                // past the door
    write("fuzz/w.cpp", "#include \"elements/report_run.h\"\n");                               // named white box
    write("fuzz/idle.cpp", "#include \"output/report_sink.h\"\n");                             // white box without need
    write("tools/t.cpp", "#include \"contracts/db_access.h\"\n");                              // beside the stack, not the door
    const white_box planted[] = {{"fuzz/w.cpp", "looks inside"}, {"fuzz/idle.cpp", "once looked inside"},
                                 {"fuzz/gone.cpp", "a file that went"}};
    const std::vector<std::string> expected = {
        "bench/b.cpp: \"run/run_state.h\"",
        "cli/c.cpp: \"delta/delta_steps.h\"",
        "cli/s.h: names run_state",
        "fuzz/gone.cpp: white box without need",
        "fuzz/idle.cpp: white box without need",
        "tools/t.cpp: \"contracts/db_access.h\"",
    };
    EXPECT_EQ(door_faults(root, planted), expected);
}

}  // namespace
