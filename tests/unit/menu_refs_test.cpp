// Menu tree and menu-path references: the shape of the tree, the search with and
// without anchor, the bounded reference and the three writers. The test text library
// reads "T1351" and "T1352" for the two affixes, so the reference of 440 (labels 14
// and 11) is "T13511411T1352".
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "captions/captions.h"
#include "captions/menu_tree.h"
#include "output/line_buffer.h"
#include "test_support.h"

namespace {

using kds::run_state;

// The reference of a path whose labels, written one after the other, are `labels`.
std::string ref(const std::string &labels) { return labels.empty() ? "" : "T1351" + labels + "T1352"; }

struct walked_entry {
    unsigned level;
    std::string label;
    unsigned text;
    bool operator==(const walked_entry &) const = default;
};

std::ostream &operator<<(std::ostream &os, const walked_entry &e) {
    return os << "level " << e.level << " " << e.label << "=" << e.text;
}

// The entries of the tree text in the order they are written, with their brace depth,
// read straight from the characters.
std::vector<walked_entry> entries_of_text(std::string_view text) {
    std::vector<walked_entry> out;
    unsigned depth = 0;
    for (std::size_t i = 0; i < text.size();) {
        char c = text[i];
        if (c == '{') {
            ++depth, ++i;
        } else if (c == '}') {
            --depth, ++i;
        } else if (c >= '0' && c <= '9') {
            std::size_t eq = text.find('=', i);
            std::size_t end = text.find_first_not_of("0123456789", eq + 1);
            out.push_back({depth, std::string(text.substr(i, eq - i)),
                           static_cast<unsigned>(std::stoul(std::string(text.substr(eq + 1, end - eq - 1))))});
            i = end;
        } else {
            ++i;
        }
    }
    return out;
}

// A whole walk from the root's first entry visits every entry of the text once, in the
// order written, at its nesting level; the counts of the tree follow from it.
TEST(MenuTree, WalkVisitsEveryEntryOfTheTextInOrder) {
    std::vector<walked_entry> walked;
    kds::menu_walk w = kds::start_menu_walk();
    unsigned submenus = 0;
    do {
        const kds::menu_entry &e = kds::walk_entry(w, w.depth);
        std::string label(e.label, strnlen(e.label, sizeof e.label));
        walked.push_back({w.depth, label, e.text});
        if (e.kind == kds::node_submenu) ++submenus;
        ASSERT_LT(walked.size(), 1000u) << "the walk does not end";
    } while (kds::step_menu_walk(w));

    EXPECT_EQ(walked, entries_of_text(kds::menu_tree_text));
    EXPECT_EQ(walked.size(), 453u);
    EXPECT_EQ(submenus + 1, 94u);  // every submenu has a list, and the root list
    unsigned root = 0, deepest = 0;
    for (const walked_entry &e : walked) {
        root += e.level == 0;
        deepest = std::max(deepest, e.level);
    }
    EXPECT_EQ(root, 26u);
    EXPECT_EQ(deepest + 1, 5u);
    EXPECT_EQ(w.depth, 0) << "an exhausted walk stands on the last root entry";
}

// The paths made at compile time find what the walk finds, for every title of the tree
// and a number that is not in it, with no anchor and after every title as anchor.
TEST(MenuTree, PathsMadeAtCompileTimeAreThoseOfTheWalk) {
    std::vector<uint16_t> texts{1060, 0xFFFE};
    for (const kds::menu_entry &e : kds::menu_tree.entries) texts.push_back(e.text);
    std::vector<uint16_t> anchors = texts;
    anchors.push_back(0xFFFF);
    for (uint16_t anchor : anchors) {
        for (uint16_t text : texts) {
            kds::menu_walk w;
            const bool found = kds::find_menu_entry(text, anchor, w);
            const uint16_t place = kds::find_menu_place(text, anchor);
            ASSERT_EQ(place != 0, found) << "text " << text << " anchor " << anchor;
            if (!found) continue;
            std::string labels;
            for (unsigned level = 0; level <= w.depth; ++level) {
                const kds::menu_entry &e = kds::walk_entry(w, level);
                labels += std::string(e.label, strnlen(e.label, sizeof e.label));
            }
            const kds::menu_path &path = kds::menu_paths.by_place[place];
            ASSERT_EQ(std::string(path.labels, path.length), labels) << "text " << text << " anchor " << anchor;
            ASSERT_EQ(path.text, text);
        }
    }
}

class MenuRefs : public ::testing::Test {
protected:
    kds_test::image img{""};
    run_state rs = kds_test::prepared_run();
};

// The path found for a text number, with and without anchor.
TEST_F(MenuRefs, PathOfTextNumber) {
    struct row {
        uint16_t text;
        uint16_t anchor;
        const char *labels;  // the labels of the path, "" for an empty reference
    };
    const row rows[] = {
        {440, 0xFFFF, "1411"},
        {452, 0xFFFF, "16142"},
        {1735, 0xFFFF, "2238101"},  // label 01 keeps its leading zero
        {458, 0xFFFF, "1431"},
        {458, 423, "1621"},
        {580, 1225, "3533"},  // inside the anchor's submenu
        {580, 580, "271"},
        {457, 757, "1618"},   // the first 757 is 14, 23, a leaf
        {1060, 0xFFFF, ""},   // not in the tree
        {427, 0xFFFF, ""},    // the root's first entry is never compared
        {496, 0xFFFF, "111"},
        {897, 0xFFFF, "99"},  // the last entry of the tree
        {730, 0xFFFF, "2213211"},  // five levels
        {1713, 0xFFFF, "22382"},   // after the last entry of a submenu, its sibling
        {1747, 0xFFFF, "2238111"},
        {1151, 0xFFFF, "16101"},
        {1151, 1151, "18311"},
        {1261, 1261, "3053"},
        {440, 897, ""},       // only before the anchor
        {440, 1060, ""},      // anchor not in the tree
    };
    for (const row &r : rows) {
        uint8_t buf[32];
        std::memset(buf, 0xAA, sizeof buf);
        uint8_t n = kds::build_menu_ref(rs, r.text, r.anchor, buf, 20);
        EXPECT_EQ(std::string(reinterpret_cast<char *>(buf), n), ref(r.labels))
            << "text " << r.text << " anchor " << r.anchor;
        EXPECT_EQ(buf[n], 0xAA) << "no terminator after text " << r.text;
    }
}

// A reference holds at most limit + 1 characters; nothing is stored beyond them.
TEST_F(MenuRefs, ReferenceStopsAfterLimitPlusOneCharacters) {
    struct row {
        uint8_t limit;
        const char *expected;
    };
    const row rows[] = {
        {0, "T"},
        {4, "T1351"},  // the affix fills the reference: no label, no closing affix
        {5, "T13511"},
        {8, "T13511411"},
        {13, "T13511411T1352"},
        {20, "T13511411T1352"},
    };
    for (const row &r : rows) {
        uint8_t buf[32];
        std::memset(buf, 0xAA, sizeof buf);
        uint8_t n = kds::build_menu_ref(rs, 440, 0xFFFF, buf, r.limit);
        EXPECT_EQ(std::string(reinterpret_cast<char *>(buf), n), r.expected) << "limit " << int(r.limit);
        for (std::size_t i = n; i < sizeof buf; ++i) ASSERT_EQ(buf[i], 0xAA) << "limit " << int(r.limit);
    }
}

// The three writers append to the line after what it already holds.
TEST_F(MenuRefs, Writers) {
    struct row {
        const char *what;
        void (*write)(run_state &);
        std::string expected;
    };
    const std::string pad34(34, ' ');
    const row rows[] = {
        {"ref", [](run_state &s) { kds::put_ref(s, 440, 0xFFFF); }, ref("1411")},
        {"ref of a text not in the tree", [](run_state &s) { kds::put_ref(s, 1060, 0xFFFF); }, ""},
        {"padded, cut", [](run_state &s) { kds::put_ref_padded(s, 440, 0xFFFF, 10); }, "T13511411T"},
        {"padded, filled", [](run_state &s) { kds::put_ref_padded(s, 440, 0xFFFF, 19); }, ref("1411") + "     "},
        {"padded, exact", [](run_state &s) { kds::put_ref_padded(s, 440, 0xFFFF, 14); }, ref("1411")},
        {"padded, not in the tree", [](run_state &s) { kds::put_ref_padded(s, 1060, 0xFFFF, 7); }, "       "},
        {"padded, width 0", [](run_state &s) { kds::put_ref_padded(s, 440, 0xFFFF, 0); }, ""},
        {"text and ref", [](run_state &s) { kds::put_text_and_ref(s, 440, 0xFFFF, 40); },
         "T440 " + ref("1411") + std::string(21, ' ')},
        {"text and ref after anchor", [](run_state &s) { kds::put_text_and_ref(s, 458, 423, 40); },
         "T458 " + ref("1621") + std::string(21, ' ')},
        {"text and ref, not in the tree", [](run_state &s) { kds::put_text_and_ref(s, 1060, 0xFFFF, 40); },
         "T1060" + std::string(35, ' ')},
        // The text fills the width: the space follows, the reference has no room.
        {"text and ref, text as wide as the field", [](run_state &s) { kds::put_text_and_ref(s, 440, 0xFFFF, 4); },
         "T440 "},
    };
    for (const row &r : rows) {
        rs.line_len = 0;
        kds::put_char(rs, '|');
        r.write(rs);
        EXPECT_EQ(kds_test::line(rs), "|" + r.expected) << r.what;
    }
}

// Near the end of the line, the reference is cut where the line is full.
TEST_F(MenuRefs, ReferenceIsCutAtTheEndOfTheLine) {
    rs.line_len = kds::line_width - 5;
    kds::put_ref(rs, 440, 0xFFFF);
    EXPECT_EQ(rs.line_len, kds::line_width);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(rs.line_buf + kds::line_width - 5), 5), "T1351");

    rs.line_len = kds::line_width - 3;
    kds::put_text_and_ref(rs, 440, 0xFFFF, 40);
    EXPECT_EQ(rs.line_len, kds::line_width);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(rs.line_buf + kds::line_width - 3), 3), "T44");
}

}  // namespace
