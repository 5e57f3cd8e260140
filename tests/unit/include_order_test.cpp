// The folders of the print library are stacked: a file includes headers of its own
// folder and of the folders below it, never of a folder above. contracts/ stands beside
// the stack: every folder may include it, and it includes nothing of the stack.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <regex>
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

TEST(IncludeOrder, EveryIncludeOfThePrintLibraryRunsDownward) {
    EXPECT_EQ(faults(fs::path(KDS_SOURCE_DIR) / "src"), std::vector<std::string>{});
}

TEST(IncludeOrder, FindsIncludesThatRunUpwardOrLeaveTheStack) {
    const fs::path root = fs::path(testing::TempDir()) / "kds_include_order";
    fs::remove_all(root);
    auto write = [&](const std::string &name, const std::string &text) {
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name) << text;
    };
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
    fs::remove_all(root);
}

}  // namespace
