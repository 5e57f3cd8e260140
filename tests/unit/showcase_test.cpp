// The showcase images reach every kind of report line: a value in every element that
// prints one, every value text that a table's rendering can print, every module type,
// and, in the delta report of showcase.kds and showcase-changed.kds, the headings of
// every heading group. Reports are rendered with the test texts, in which text n reads
// "T<n>", so that every text is found by its number.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "elements/element_tables.h"
#include "elements/elements.h"
#include "elements/port_scans.h"
#include "file_text.h"
#include "formatters/renderings.h"
#include "kdsprint.h"
#include "test_support.h"

namespace {

const std::string samples = KDS_SOURCE_DIR "/samples/";

accs_image *load(const std::string &path) {
    char err[512] = "";
    accs_image *image = accs_load_image(path.c_str(), err, sizeof err);
    EXPECT_NE(image, nullptr) << err;
    return image;
}

// showcase.kds and the images of the other values, showcase-02.kds on.
std::vector<std::string> showcase_images() {
    std::vector<std::string> names;
    for (const auto &f : std::filesystem::directory_iterator(samples)) {
        const std::string name = f.path().filename().string();
        if (name.starts_with("showcase") && name.ends_with(".kds") && name != "showcase-changed.kds")
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The text numbers "T<n>" in a text.
std::set<unsigned> text_numbers(const std::string &s) {
    std::set<unsigned> numbers;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] != 'T' || s[i + 1] < '0' || s[i + 1] > '9') continue;
        unsigned n = 0;
        while (i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '9') n = n * 10 + unsigned(s[++i] - '0');
        numbers.insert(n);
    }
    return numbers;
}

// What the value parts of a full report hold: the elements that printed a value (the
// line after its caption holds more than spaces and line ends), the texts of the
// values, and the module types the module list printed.
struct report_values {
    std::set<uint16_t> elements;
    std::set<unsigned> texts;
    std::set<uint16_t> module_types;
};

void walk_full_report(accs_image *image, report_values &found) {
    set_db_ptr(image);
    kds::run_state rs = kds_test::prepared_run(0);
    kds::begin_report(rs);
    do {
        const uint16_t element = kds::current_element(rs);
        const std::size_t caption_length = kds_test::caption_of(rs).size();
        kds::render_element_line(rs);
        const std::string value = kds_test::line(rs).substr(caption_length);
        if (value.find_first_not_of(" \r\n") == std::string::npos) continue;
        found.elements.insert(element);
        found.texts.merge(text_numbers(value));
        if (element == 292) found.module_types.insert(kds::module_type_of(rs.cursor.repeat_index));
    } while (kds::advance_cursor(rs));
    set_db_ptr(nullptr);
}

// The values of all showcase images, walked once for the tests below.
const report_values &showcase_values() {
    static const report_values found = [] {
        report_values all;
        for (const std::string &name : showcase_images()) {
            accs_image *image = load(samples + name);
            walk_full_report(image, all);
            accs_free_image(image);
        }
        return all;
    }();
    return found;
}

// Whether the value of an element can print anything: a value source other than none,
// and not a line end alone.
bool prints_value(uint16_t element) {
    using kds::element_tables::value_source;
    const kds::element_tables::value_action &action = kds::element_tables::value_table[element];
    if (action.source == value_source::none) return false;
    if (action.source != value_source::steps) return true;
    for (uint8_t i = 0; i < action.steps.n; ++i)
        if (action.steps.s[i].kind != kds::step_kind::line_end) return true;
    return false;
}

TEST(Showcase, EveryElementWithAValuePrintsOne) {
    // These read only tables without a rendering, whose value is never shown; element 0,
    // the first line, is composed before the walk and is checked by the golden reports.
    const std::set<uint16_t> never_shown = {0, 337, 338, 373};
    const report_values &found = showcase_values();
    ASSERT_GE(showcase_images().size(), 15u);
    for (uint16_t element : kds::full_plan) {
        if (!prints_value(element) || never_shown.count(element) != 0) continue;
        EXPECT_EQ(found.elements.count(element), 1u) << "element " << element << " prints no value in any showcase image";
    }
}

// Every text number that the rendering of some table prints for some record: each table
// with a rendering is read with every value 0 to 255 and 0xFFFF in all of its first
// elements, with second indexes 0 to 8 (which select the field of a few tables) and none.
std::set<unsigned> value_texts_of_renderings() {
    // Tables that have a rendering but that no report line reads.
    const std::set<unsigned> unread = {271, 272, 273};
    std::vector<uint16_t> values;
    for (unsigned v = 0; v <= 255; ++v) values.push_back(static_cast<uint16_t>(v));
    values.push_back(0xFFFF);
    std::set<unsigned> texts;
    for (unsigned idx2 : {0xFFFFu, 0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        std::ostringstream text;
        std::vector<unsigned> tables;
        for (unsigned t = kds::first_rendered_table; t <= kds::last_rendered_table; ++t) {
            if (kds::rendering_of(int(t)) == nullptr || unread.count(t) != 0 || t == 83 || t == 238) continue;
            tables.push_back(t);
            for (uint16_t v : values) text << "rec " << t << ' ' << v << ' ' << idx2 << " w " << v << ' ' << v << ' ' << v << ' ' << v << '\n';
        }
        kds_test::image image(text.str());
        kds::run_state rs = kds_test::prepared_run(0);
        rs.cursor.repeat_index = 0;
        for (unsigned t : tables)
            for (uint16_t v : values) {
                rs.line_len = 0;
                kds::format_table_value(rs, int(t), v, static_cast<uint16_t>(idx2));
                texts.merge(text_numbers(kds_test::line(rs)));
            }
    }
    return texts;
}

TEST(Showcase, EveryValueTextOfEveryTableIsPrinted) {
    const std::set<unsigned> possible = value_texts_of_renderings();
    ASSERT_GT(possible.size(), 150u);
    const report_values &found = showcase_values();
    for (unsigned text : possible)
        EXPECT_EQ(found.texts.count(text), 1u) << "value text " << text << " is printed by no showcase image";
}

TEST(Showcase, EveryModuleTypeIsListed) {
    // Every module type that has a name, found by asking for the name of each type.
    std::ostringstream text;
    for (unsigned type = 0; type < 0xFFFF; ++type) text << "rec 424 " << type << " - w " << type << '\n';
    std::set<uint16_t> named;
    {
        kds_test::image image(text.str());
        kds::run_state rs = kds_test::prepared_run(0);
        for (unsigned type = 0; type < 0xFFFF; ++type) {
            rs.cursor.repeat_index = static_cast<uint16_t>(type);
            if (kds::module_type_text(rs) != kds::no_module_name) named.insert(static_cast<uint16_t>(type));
        }
    }
    ASSERT_EQ(named.size(), 38u);
    const report_values &found = showcase_values();
    for (uint16_t type : named) EXPECT_EQ(found.module_types.count(type), 1u) << "module type " << type << " is not listed";
}

// The headings of a group are the context lines from an element whose number follows an
// element that is no heading; each group but three shows its first heading in the delta
// report of showcase.kds and showcase-changed.kds, which changes one value per group.
TEST(Showcase, ChangedCopyShowsTheHeadingsOfEveryGroup) {
    // Groups without a value of their own: Paging (table 450) and Lines (table 49) show
    // nothing but the trunk ports, and the three headings at 262 have no lines at all.
    const std::set<uint16_t> without_value = {148, 262, 284};
    accs_image *old_image = load(samples + "showcase.kds");
    accs_image *new_image = load(samples + "showcase-changed.kds");
    const std::string out = testing::TempDir() + "showcase_delta.txt";
    ASSERT_EQ(PrintDeltaKDS(0, old_image, new_image, "showcase.kds", "showcase-changed.kds", out.c_str()), 1);
    const std::string delta = kds_test::read_file(out);
    set_db_ptr(old_image);
    kds::run_state rs = kds_test::prepared_run(0);
    unsigned groups = 0;
    for (uint16_t element : kds::full_plan) {
        if (element == 0 || !kds::is_context_element(element) || kds::is_context_element(element - 1)) continue;
        ++groups;
        if (without_value.count(element) != 0) continue;
        kds_test::place_cursor(rs, element, 0);
        std::string heading = kds_test::caption_of(rs);
        heading = heading.substr(0, heading.find('\r'));
        heading.erase(heading.find_last_not_of(' ') + 1);
        EXPECT_NE(delta.find(heading), std::string::npos) << "no headings of the group at element " << element;
    }
    EXPECT_EQ(groups, 101u);
    set_db_ptr(nullptr);
    accs_free_image(old_image);
    accs_free_image(new_image);
}

// showcase-changed.kds is showcase.kds line for line, except the lines marked
// "# changed:".
TEST(Showcase, ChangedCopyDiffersOnlyInMarkedLines) {
    std::istringstream base(kds_test::read_file(samples + "showcase.kds"));
    std::istringstream changed(kds_test::read_file(samples + "showcase-changed.kds"));
    std::string a, b;
    unsigned line = 0, marked = 0;
    while (std::getline(base, a)) {
        ++line;
        ASSERT_TRUE(std::getline(changed, b)) << "showcase-changed.kds ends at line " << line;
        const bool is_marked = b.find("# changed:") != std::string::npos;
        marked += is_marked;
        if (!is_marked) {
            EXPECT_EQ(a, b) << "line " << line << " differs without a mark";
        }
    }
    EXPECT_FALSE(std::getline(changed, b)) << "showcase-changed.kds is longer";
    EXPECT_GE(marked, 98u);
}

}  // namespace
