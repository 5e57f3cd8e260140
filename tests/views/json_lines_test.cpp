// report --json and delta --json as a user runs them: the texts of the lines are the
// --utf8 report, every object is valid by the schema (checked with the jsonschema of the
// system), the jq lines of the document answer its questions, and values name their
// records, columns and references. Tests that need jq or python3-jsonschema are skipped
// where those cannot be had.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command_run.h"
#include "file_text.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using kds_test::read_file;
using kds_test::run_command;

const std::string source = KDS_SOURCE_DIR;
const std::string samples = source + "/samples/";

std::string tool(const std::string &args) { return std::string(KDS_CLI) + " " + args; }

bool have(const std::string &check) { return run_command(check + " >/dev/null").status == 0; }
bool have_jq() { return have("jq --version"); }
const char python[] = "/usr/bin/python3";
bool have_jsonschema() { return have(std::string(python) + " -c 'import jsonschema'"); }

std::vector<std::string> sample_names() {
    std::vector<std::string> names;
    for (const fs::directory_entry &f : fs::directory_iterator(samples))
        if (f.path().extension() == ".kds") names.push_back(f.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Run a command and give its output; the test fails when it does not exit 0.
std::string output_of(const std::string &command) {
    kds_test::command_result r = run_command(command);
    EXPECT_EQ(r.status, 0) << command << "\n" << r.output;
    return r.output;
}

TEST(JsonLines, TheTextsOfTheLinesAreTheUtf8Report) {
    if (!have_jq()) GTEST_SKIP() << "jq is not installed (Debian package jq)";
    kds_test::scratch_dir dir;
    for (const std::string &name : sample_names()) {
        for (const std::string mode : {"", " --short"}) {
            const std::string image = samples + name + mode;
            output_of(tool("report " + image + " --json -o " + dir / "lines.json"));
            output_of(tool("report " + image + " --utf8 -o " + dir / "report.txt"));
            output_of("jq -r '.text // empty' " + dir / "lines.json" + " > " + dir / "texts.txt");
            EXPECT_EQ(read_file(dir / "texts.txt"), read_file(dir / "report.txt")) << image;
        }
    }
}

TEST(JsonLines, EveryObjectIsValidByTheSchema) {
    if (!have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
    kds_test::scratch_dir dir;
    std::string files;
    unsigned n = 0;
    auto add = [&](const std::string &args) {
        const std::string file = dir / ("lines" + std::to_string(n++) + ".json");
        output_of(tool(args + " --json -o " + file));
        files += " " + file;
    };
    // As the golden reports hold them: the full and short report of each sample, but of
    // the showcase's images of further values the short report and the delta from the
    // image before each, which shows the lines of the values that change.
    const std::vector<std::string> names = sample_names();
    auto further_value = [](const std::string &name) {
        return name.size() == 15 && name.starts_with("showcase-") && name != "showcase-02.kds";
    };
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!further_value(names[i])) add("report " + samples + names[i]);
        add("report " + samples + names[i] + " --short");
        if (further_value(names[i])) add("delta " + samples + names[i - 1] + " " + samples + names[i]);
    }
    const std::string pairs[][2] = {{"office.kds", "office-changed.kds"},
                                    {"empty.kds", "office.kds"},
                                    {"showcase.kds", "showcase-changed.kds"},
                                    {"showcase-changed.kds", "empty.kds"}};
    for (const auto &p : pairs) add("delta " + samples + p[0] + " " + samples + p[1]);
    const std::string validated = output_of(std::string(python) + " " + source +
                                            "/tests/views/validate_json_lines.py " + source +
                                            "/docs/json-output.schema.json" + files);
    EXPECT_NE(validated.find("lines valid"), std::string::npos) << validated;

    // The validator tells an object that is not valid.
    std::ofstream(dir / "bad.json") << "{\"kind\":\"changed\",\"old\":{\"element\":1}}\n";
    kds_test::command_result bad = run_command(std::string(python) + " " + source +
                                               "/tests/views/validate_json_lines.py " + source +
                                               "/docs/json-output.schema.json " + dir / "bad.json");
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.output.find("bad.json:1:"), std::string::npos) << bad.output;
}

// The shell blocks under "Two questions" of the document, in order.
std::vector<std::string> question_scripts() {
    const std::string doc = read_file(source + "/docs/json-output.md");
    std::vector<std::string> scripts;
    const std::size_t from = doc.find("## Two questions"), to = doc.find("\n## ", from + 1);
    for (std::size_t at = doc.find("```sh\n", from); at < to; at = doc.find("```sh\n", at + 1)) {
        const std::size_t end = doc.find("```\n", at + 6);
        scripts.push_back(doc.substr(at + 6, end - at - 6));
    }
    return scripts;
}

TEST(JsonLines, TheJqLinesOfTheDocumentAnswerItsQuestions) {
    if (!have_jq()) GTEST_SKIP() << "jq is not installed (Debian package jq)";
    const std::vector<std::string> scripts = question_scripts();
    ASSERT_EQ(scripts.size(), 2u);
    kds_test::scratch_dir dir;
    const std::string tool_dir = fs::path(KDS_CLI).parent_path().string();
    const std::string answers[] = {
        // Call waiting active for the reception.
        "office-changed.kds\noffice.kds\nshowcase-changed.kds\nshowcase.kds\ntemplate.kds\n",
        // Trunk lines without a name.
        "showcase-changed.kds: trunk line 3\nshowcase.kds: trunk line 3\n",
    };
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        std::ofstream(dir / "question.sh") << scripts[i];
        EXPECT_EQ(output_of("cd " + samples + " && PATH=" + tool_dir + ":$PATH bash " + dir / "question.sh"), answers[i])
            << scripts[i];
    }
}

// The shell block under the document's heading `section`.
std::string section_script(const std::string &section) {
    const std::string doc = read_file(source + "/docs/json-output.md");
    const std::size_t from = doc.find("## " + section + "\n");
    const std::size_t at = doc.find("```sh\n", from);
    if (from == std::string::npos || at == std::string::npos) return {};
    return doc.substr(at + 6, doc.find("```\n", at + 6) - at - 6);
}

// The document's way from a value to its line, and the first object of each stream.
TEST(JsonLines, AValueLeadsToItsLineAndTheStreamNamesItsImages) {
    if (!have_jq()) GTEST_SKIP() << "jq is not installed (Debian package jq)";
    kds_test::scratch_dir dir;
    const std::string script = section_script("From a value to its line");
    ASSERT_FALSE(script.empty());
    std::ofstream(dir / "question.sh") << script;
    const std::string tool_dir = fs::path(KDS_CLI).parent_path().string();
    EXPECT_EQ(output_of("cd " + samples + " && PATH=" + tool_dir + ":$PATH bash " + dir / "question.sh"),
              "office.kds:114\n");

    EXPECT_EQ(output_of("cd " + samples + " && " + tool("report --short --json office.kds") + " | head -n 1"),
              "{\"image\":{\"file\":\"office.kds\",\"first_line\":\"Date/Time:   14.12.26   09:30:00\"}}\n");
    EXPECT_EQ(output_of("cd " + samples + " && " + tool("delta --json empty.kds - < office.kds") + " | head -n 1"),
              "{\"old_image\":{\"file\":\"empty.kds\",\"first_line\":\"Datum/Uhrzeit:\"},"
              "\"new_image\":{\"file\":\"-\",\"first_line\":\"Date/Time:   14.12.26   09:30:00\"}}\n");
    // The lines of a delta's values are those of their own side's image.
    EXPECT_EQ(output_of(tool("delta --json " + samples + "office.kds " + samples + "office-changed.kds") +
                        " | jq -c 'select(.kind == \"changed\" and .new.element == 30 and .new.repeat == 3) | "
                        "[.old.values[0].line, .new.values[0].line]'"),
              "[117,119]\n");
}

// Every present value of every sample names the line of a statement that wrote its
// record: rec TABLE IDX1 IDX2, or key TABLE ENTRY. Only the station count of element 77,
// a count over tables 156 and 157, names none.
TEST(JsonLines, EveryPresentValueNamesTheStatementOfItsRecord) {
    if (!have_jq()) GTEST_SKIP() << "jq is not installed (Debian package jq)";
    // An index as the image writes it ('-', decimal or 0x), as the JSON gives it.
    auto index_word = [](const std::string &w) -> std::string {
        const unsigned long n = w == "-" ? 0xFFFF : std::stoul(w, nullptr, 0);
        return n == 0xFFFF ? "null" : std::to_string(n);
    };
    unsigned checked = 0;
    for (const std::string &name : sample_names()) {
        std::vector<std::string> lines;
        {
            std::ifstream in(samples + name);
            for (std::string l; std::getline(in, l);) lines.push_back(l);
        }
        const std::string values =
            output_of(tool("report " + samples + name + " --json") +
                      " | jq -r 'select(.element) | .element as $e | .values[] | select(.present) | "
                      "\"\\($e) \\(.table) \\(.index[0]) \\(.index[1]) \\(.line)\"'");
        std::istringstream in(values);
        for (std::string element, table, idx1, idx2, line; in >> element >> table >> idx1 >> idx2 >> line;) {
            const std::string what = name + ": element " + element + ", table " + table + " " + idx1 + " " + idx2;
            if (line == "null") {
                EXPECT_TRUE(element == "77" && table == "156") << what;
                continue;
            }
            const unsigned n = std::stoul(line);
            ASSERT_TRUE(n >= 1 && n <= lines.size()) << what << ": line " << line;
            std::istringstream statement(lines[n - 1]);
            std::string keyword, t, i1, i2;
            statement >> keyword >> t >> i1 >> i2;
            EXPECT_EQ(t, table) << what << ": " << lines[n - 1];
            if (keyword == "key") {
                EXPECT_EQ(index_word(i1), idx1) << what << ": " << lines[n - 1];
            } else {
                EXPECT_EQ(keyword, "rec") << what;
                EXPECT_EQ(index_word(i1), idx1) << what << ": " << lines[n - 1];
                EXPECT_EQ(index_word(i2), idx2) << what << ": " << lines[n - 1];
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 1000u);
}

// One value of a line of a report, as jq shows it: [table, index, via, text, present,
// column, column_ref].
struct value_case {
    std::string what;
    unsigned element;
    unsigned repeat;
    unsigned value;
    std::string expected;
};

TEST(JsonLines, ValuesNameTheirRecordsAndColumns) {
    if (!have_jq()) GTEST_SKIP() << "jq is not installed (Debian package jq)";
    kds_test::scratch_dir dir;
    const std::string lines = dir / "showcase.json";
    output_of(tool("report " + samples + "showcase.kds --json -o " + lines));
    const value_case cases[] = {
        {"a setting line's value takes its caption", 1, 0, 0,
         R"([196,[null,null],null,"stand-alone",true,"Operating mode","[1131]"])"},
        {"a call number cell of a station row", 30, 0, 0, R"([56,[0,null],null,"100",true,"Number",null])"},
        {"a value under a header pair", 30, 0, 3, R"([162,[0,null],null,"active",true,"Call waiting","[1413]"])"},
        {"a call number reached through its station index", 16, 0, 1,
         R"([56,[1,null],{"table":460,"index":[0,null]},"101",true,"Alternate station","[118]"])"},
        {"a keyed entry", 19, 0, 1, R"([83,[0,null],null,"0711883400",true,"Number",null])"},
        {"a column of table 57 through table 78", 50, 0, 7,
         R"([57,[0,6],{"table":78,"index":[0,null]},"99",true,"7",null])"},
        {"a column without an entry", 50, 0, 8, R"([57,[0,7],{"table":78,"index":[0,null]},"--",false,"8",null])"},
        {"the column of an earlier header line", 50, 0, 0, R"([56,[0,null],null,"100",true,"Number",null])"},
        {"a prefix of table 96", 132, 0, 0,
         R"([96,[0,0],{"table":302,"index":[null,null]},"0711883456",true,"Own number","[1718]"])"},
        // The reference line starts with a label ("Entry  [1611]", "No.   [3531] ...").
        {"hyphens fill the cell", 83, 0, 1, R"([1123,[0,null],null,"0-----------",true,"DDI number","[1611]"])"},
        {"a reference after a label", 350, 0, 2, R"([351,[0,null],null,"standard",true,"Type","[3533]"])"},
        {"a list without column titles", 54, 0, 0, R"([5,[0,null],null,"0900---------------------",true,null,null])"},
        {"a reference over several columns", 103, 0, 1, R"([120,[0,1],null,"#216",true,"2","[16181]"])"},
        {"a grid value two columns left of its title", 358, 0, 0, R"([344,[0,0],null,"01",true,"01",null])"},
        {"a port", 100, 300, 0, R"([424,[3,null],null,"0301",true,"Port",null])"},
        {"a module name", 292, 2, 0, R"([424,[2,null],null,"Station card 8 analog",true,"Module","[2941]"])"},
        {"the number list", 22, 0, 0, R"([373,[0,null],null,"*21",true,"Digits",null])"},
        {"a station code", 36, 0, 1, R"([124,[0,null],null,"01",true,"Pickup group","[1418]"])"},
        {"the station count", 77, 0, 0, R"([156,[null,null],null,"10",true,"Stations in use","[155]"])"},
        {"a record that does not exist", 146, 0, 2,
         R"([393,[0,null],null,"",false,"Conference group","[18222]"])"},
    };
    for (const value_case &c : cases) {
        const std::string filter = "select(.element == " + std::to_string(c.element) + " and .repeat == " +
                                   std::to_string(c.repeat) + ") | .values[" + std::to_string(c.value) +
                                   "] | [.table, .index, .via, .text, .present, .column, .column_ref]";
        EXPECT_EQ(output_of("jq -c '" + filter + "' " + lines), c.expected + "\n") << c.what;
    }
    // A line of a section keeps the full report's section number in the short report.
    EXPECT_EQ(output_of("jq -c 'select(.element == 30 and .repeat == 0) | .section' " + lines),
              "{\"number\":8,\"title\":\"Number Terminal type Name Call waiting\"}\n");
    EXPECT_EQ(output_of(tool("report " + samples + "showcase.kds --short --json") +
                        " | jq -c 'select(.element == 30 and .repeat == 0) | [.section.number, .headings]'"),
              "[8,[\"Number Terminal type       Name             Call waiting\",\"       [1411]              "
              "[1412]           [1413]\"]]\n");
}

TEST(JsonLines, TheDeltaGivesEachDifferenceWithTheValuesThatDiffer) {
    if (!have_jq()) GTEST_SKIP() << "jq is not installed (Debian package jq)";
    const std::string lines =
        output_of(tool("delta " + samples + "office.kds " + samples + "office-changed.kds --json") +
                  " | jq -c '[.kind, (.old | if . then [.element, .repeat, [.values[].text]] else null end),"
                  " (.new | if . then [.element, .repeat, [.values[].text], .headings[0]] else null end)]'");
    // A changed name: only its value on both sides, with the headings of its group.
    EXPECT_NE(lines.find(R"(["changed",[30,3,["Meeting room"]],[30,3,["Board room"],"Number Terminal type       Name             Call waiting"]])"),
              std::string::npos)
        << lines;
    // A lost line has its old side only, with all its values.
    EXPECT_NE(lines.find(R"(["lost",[36,4,["25","03"]],null])"), std::string::npos) << lines;
    // A new line has its new side only.
    EXPECT_NE(lines.find(R"(["new",null,[19,3,["003 Courier","07119876543"],"Abbreviated dialling"]])"),
              std::string::npos)
        << lines;
}

}  // namespace
