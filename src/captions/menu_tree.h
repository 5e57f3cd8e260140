// The menu tree of the administration application: every menu with the label and the
// title text of each of its entries. Menu-path references are searched in it.
//
// The tree is kept below in its compact notation, one root entry per line, each entry
// written label=text and a submenu's entries in braces after it, in walk order. It is
// parsed once at compile time into menu lists and entries; the static_asserts hold the
// counts, so a changed line that breaks the shape of the tree does not build.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kds {

// ---------------------------------------------------------------------------------
// Menu lists and entries
// ---------------------------------------------------------------------------------

// Node kinds of a menu entry.
inline constexpr uint32_t node_submenu = 0;  // child is the entry's menu list
inline constexpr uint32_t node_leaf = 1;     // child is not used

// One menu entry: its label (1 to 4 characters, padded with 0 bytes; a label of 4
// characters has no terminator), the text number of its title, its node kind, the
// index of its menu list when it is a submenu, and flags that references do not use.
struct menu_entry {
    char label[4]{};
    uint16_t text = 0;
    uint32_t kind = node_leaf;
    uint16_t child = 0;
    uint32_t flags = 0;
};

// One menu: `count` consecutive entries from entry index `first`; `entry_size` is the
// size of one entry, which the search does not use.
struct menu_list {
    uint16_t count = 0;
    uint16_t first = 0;
    uint16_t entry_size = 0;
};

// Size of the tree: menu lists (the root list is list 0), entries, entries of the root
// list, and levels from the root list down to the deepest entry.
inline constexpr std::size_t menu_list_count = 94;
inline constexpr std::size_t menu_entry_count = 453;
inline constexpr std::size_t menu_root_entries = 26;
inline constexpr std::size_t menu_levels = 5;

// ---------------------------------------------------------------------------------
// The tree, in walk order: label=text, a submenu's entries in braces after it
// ---------------------------------------------------------------------------------

inline constexpr std::string_view menu_tree_text = R"(
11=427 {1=496 {1=734, 2=735}, 2=497 {1=736, 2=737}, 3=495 {1=725, 2=646, 3=560, 4=726, 5=1057, 6=1677, 7=1812}, 4=493, 5=813, 6=494, 7=727, 8=1300, 9=1676}
14=422 {10=1305, 11=440, 12=441, 13=443, 14=648, 15=1068, 16=446, 17=449, 18=448, 19=447, 20=750, 21=775, 22=778, 23=757, 25=767, 26=502, 27=1640, 28=1211, 29=510, 30=1591, 31=458, 32=1704, 33=1784, 34=1191, 35=1811}
15=426 {1=444, 2=445, 3=603 {1=814, 2=815, 3=816, 4=817, 5=818, 6=819}, 4=602 {1=831, 2=832, 3=833, 4=834, 5=835, 6=836}, 5=490, 6=849, 7=1296, 8=1649, 9=1684}
16=423 {10=1482 {1=1151 {1=1630, 2=1484, 3=1485}, 2=1483}, 11=442, 12=450, 13=451, 14=491 {1=512, 2=452 {1=711, 2=1347}, 3=513, 4=518, 5=913}, 15=456 {1=508, 2=507, 3=509, 4=1703}, 16=454, 17=455, 18=457 {1=462, 2=459, 3=460, 4=461, 5=463, 6=453, 7=464, 8=1650}, 19=963, 20=1334, 21=458}
17=424 {11=465, 12=466, 13=471, 14=467, 15=470, 16=469, 17=914 {1=915, 2=918}, 18=967, 19=968 {1=969}, 20=468, 21=1314, 22=1725 {1=1726, 2=1727}, 23=1730 {1=1731, 2=1732, 3=1733}, 24=1764}
18=425 {2=1091 {1=1092, 2=1169 {1=1308, 2=1309}, 3=1095}, 3=1096 {1=997 {1=1151, 2=1173, 3=1662 {1=1657, 2=1658}}, 2=1101 {1=1102}}}
19=428 {11=498, 12=499, 13=500, 14=501, 15=738, 16=766, 17=779, 18=780}
20=435 {1=504, 2=503 {1=972, 2=973, 3=974, 4=975, 5=1508, 6=1509}, 3=1212 {1=1213, 2=1214}, 4=1181 {1=505, 2=1042, 3=1339, 4=1646 {1=1647, 2=1648}}, 5=1182 {1=1258 {1=1183, 2=1188, 3=1261, 4=1262, 5=1190, 6=1600}, 2=1259 {11=1353, 12=1354, 13=1518 {1=565, 2=1519, 3=516}, 14=1357, 15=1362, 16=1363}, 3=1339, 4=505}, 6=1729 {1=970, 2=971}, 7=1811, 8=1828 {1=972, 2=973, 3=974, 4=1829}}
21=436 {1=510, 2=563, 3=511, 4=514, 5=1481, 6=1480, 7=1504}
22=429 {11=1171, 12=473, 13=785 {1=742, 2=786 {1=1340 {1=730, 2=1341, 3=1343, 4=1656}, 2=1665 {1=730, 2=1341, 3=1343}, 3=1664 {1=730, 2=1341, 3=1343}, 4=790, 5=853, 6=1663 {1=730, 2=1341, 3=1343}}}, 14=757 {1=854, 2=457}, 15=792, 16=1113 {1=996}, 17=793 {1=794, 2=795}, 18=870, 19=889 {1=890, 2=1114}, 20=976, 21=1115, 22=1116, 23=1120, 24=1121, 25=1344, 26=1310, 27=1601, 28=1602, 29=1603, 30=1604, 31=1605, 32=1517, 33=1660, 34=1501 {1=458, 2=1502}, 35=1681, 36=1705, 37=1707, 38=1711 {1=1712 {01=1735, 09=1736, 12=1737, 15=1738, 16=1739, 20=1740, 21=1741, 23=1742, 26=1743, 28=1744, 29=1745, 30=1746, 11=1747}, 2=1713}, 40=1830 {1=1831, 2=1832, 3=1833}, 41=1850}
23=437 {1=474, 2=475, 3=476, 4=477, 5=1122 {1=1123, 2=1124}, 6=478, 7=1834, 8=1835}
24=430 {1=515, 2=516, 3=517, 4=800, 5=920}
25=1006 {1=1009 {1=1753, 2=1754}, 2=1010, 3=1125, 4=1193}
26=432 {1=580, 2=519, 3=521, 4=520}
27=433 {1=580, 2=522, 3=523, 4=524, 5=525, 6=526, 7=527, 8=647, 9=528}
28=1617 {1=439, 2=1618 {1=1619, 2=1620}}
29=753 {1=862 {1=754, 2=802}, 2=1132 {1=1133, 2=890, 3=558, 5=1851}, 3=863 {1=864, 2=802, 3=1606}, 4=1630 {1=1251, 2=1631, 3=1785, 4=1796}, 5=1544 {1=1749, 2=1750}, 6=1759 {1=1765, 2=1766}}
30=891 {1=892, 2=893, 3=894, 4=954, 5=1443 {1=922, 2=921, 3=1261}, 6=1444 {1=922, 2=921, 3=1261}, 7=1174 {1=554, 2=530, 3=1442}, 8=896, 9=1495 {1=922, 2=921}}
31=996 {1=997, 2=998 {1=1002, 2=1003, 3=1004 {1=1007, 2=1008}, 4=1217, 5=1139}, 3=999, 4=1215, 5=1216}
32=1135 {1=1136, 2=1137, 3=1109, 4=1422 {1=1423, 2=1435, 3=1424}, 5=1231 {1=904 {1=1062, 2=768, 3=1426}, 2=1436 {1=1062, 2=768, 3=1426}}, 6=1427, 7=1441, 8=1425}
33=1138 {1=1139, 3=1141, 4=977}
34=1068 {1=1143, 2=1178, 3=1312, 4=1261}
35=434 {1=529, 2=850, 3=1225 {1=770, 2=1226, 3=580}, 4=531, 5=1227 {1=1246, 2=1247}, 6=888, 7=1220 {1=565, 2=1222, 3=1254, 4=1223, 5=1224}, 8=1218 {1=934, 2=1219, 3=1058, 4=1684, 5=1296}}
36=1468 {1=1469, 2=1069, 3=1470, 4=1499, 5=1513}
37=1609 {1=1610}
99=897
)";

// ---------------------------------------------------------------------------------
// Compile-time parser of the notation above
// ---------------------------------------------------------------------------------

// The parsed tree. The totals count what the text holds, also beyond the capacity of
// the arrays (such entries are not stored), so that the static_asserts can compare them.
struct menu_tree_data {
    std::array<menu_list, menu_list_count> lists{};
    std::array<menu_entry, menu_entry_count> entries{};
    std::size_t list_total = 0;
    std::size_t entry_total = 0;
    std::size_t levels = 0;
    bool well_formed = true;
};

namespace menu_tree_parse {

struct state {
    std::string_view text;
    std::size_t pos = 0;
    menu_tree_data tree{};
};

constexpr bool at(const state &s, char c) { return s.pos < s.text.size() && s.text[s.pos] == c; }
constexpr bool at_digit(const state &s) {
    return s.pos < s.text.size() && s.text[s.pos] >= '0' && s.text[s.pos] <= '9';
}
constexpr void skip_spaces(state &s) {
    while (at(s, ' ')) ++s.pos;
}
constexpr bool expect(state &s, char c) {
    if (!at(s, c)) return s.tree.well_formed = false;
    ++s.pos;
    return true;
}

// Entries of the list that starts at the current position: its separators at brace
// depth 0 plus one, up to the closing brace of a submenu or the end of the root list.
constexpr std::size_t count_entries(const state &s, char separator) {
    std::size_t count = 1;
    int depth = 0;
    for (std::size_t i = s.pos; i < s.text.size(); ++i) {
        char c = s.text[i];
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (depth == 0) break;
            --depth;
        } else if (c == separator && depth == 0) {
            ++count;
        }
    }
    return count;
}

// Parse the list at the current position into list number `list` at `level` (the root
// list is level 0). Its entries are stored consecutively before any of their submenus'
// entries; the root list's entries are separated by line ends, all others by commas.
constexpr void parse_list(state &s, std::size_t list, std::size_t level) {
    const char separator = level == 0 ? '\n' : ',';
    const std::size_t count = count_entries(s, separator);
    const std::size_t first = s.tree.entry_total;
    s.tree.entry_total += count;
    if (level + 1 > s.tree.levels) s.tree.levels = level + 1;
    if (list < menu_list_count) {
        s.tree.lists[list] = {static_cast<uint16_t>(count), static_cast<uint16_t>(first),
                              static_cast<uint16_t>(sizeof(menu_entry))};
    }
    for (std::size_t i = 0; i < count; ++i) {
        menu_entry e{};
        std::size_t n = 0;
        while (at_digit(s)) {
            if (n == sizeof e.label) return void(s.tree.well_formed = false);
            e.label[n++] = s.text[s.pos++];
        }
        if (n == 0 || !expect(s, '=') || !at_digit(s)) return void(s.tree.well_formed = false);
        uint32_t text = 0;
        while (at_digit(s)) {
            text = text * 10 + static_cast<uint32_t>(s.text[s.pos++] - '0');
            if (text > 0xFFFF) return void(s.tree.well_formed = false);
        }
        e.text = static_cast<uint16_t>(text);
        skip_spaces(s);
        if (at(s, '{')) {
            ++s.pos;
            e.kind = node_submenu;
            const std::size_t child = s.tree.list_total++;
            e.child = static_cast<uint16_t>(child);
            parse_list(s, child, level + 1);
            if (!s.tree.well_formed || !expect(s, '}')) return void(s.tree.well_formed = false);
        }
        if (first + i < menu_entry_count) s.tree.entries[first + i] = e;
        skip_spaces(s);
        if (i + 1 < count) {
            if (!expect(s, separator)) return;
            skip_spaces(s);
        }
    }
}

// Parse the whole tree: the root list and, depth first, every submenu.
constexpr menu_tree_data parse(std::string_view text) {
    while (!text.empty() && text.front() == '\n') text.remove_prefix(1);
    while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    state s{text};
    s.tree.list_total = 1;
    parse_list(s, 0, 0);
    if (s.pos != text.size()) s.tree.well_formed = false;
    return s.tree;
}

}  // namespace menu_tree_parse

// The menu tree, parsed.
inline constexpr menu_tree_data menu_tree = menu_tree_parse::parse(menu_tree_text);

static_assert(menu_tree.well_formed, "the menu tree text does not parse");
static_assert(menu_tree.list_total == menu_list_count, "menu lists");
static_assert(menu_tree.entry_total == menu_entry_count, "menu entries");
static_assert(menu_tree.lists[0].count == menu_root_entries, "entries of the root list");
static_assert(menu_tree.levels == menu_levels, "levels of the menu tree");

// ---------------------------------------------------------------------------------
// Walking the tree
// ---------------------------------------------------------------------------------

// Frames of the walk stack: one per level, with room to spare.
inline constexpr std::size_t walk_frames = 6;
static_assert(menu_levels <= walk_frames, "the walk stack holds every level of the tree");

// One level of a walk: a menu list and the index of the current entry in it.
struct walk_frame {
    uint16_t list;
    uint8_t index;
};

// A walk over the tree: frames 0 to depth, the current entry being entry `index` of
// the top frame's list.
struct menu_walk {
    walk_frame frames[walk_frames];
    uint8_t depth;
};

// A walk standing on the first entry of the root list.
constexpr menu_walk start_menu_walk() { return menu_walk{{{0, 0}}, 0}; }

// The entry a walk stands on at `level` (0 to its depth).
constexpr const menu_entry &walk_entry(const menu_walk &w, unsigned level) {
    const walk_frame &f = w.frames[level];
    return menu_tree.entries[menu_tree.lists[f.list].first + f.index];
}

// Move the walk one entry on, depth first and parent before children. Returns false
// when the walk has passed the last entry of the tree.
constexpr bool step_menu_walk(menu_walk &w) {
    bool came_up = false;
    for (;;) {
        walk_frame &top = w.frames[w.depth];
        const menu_entry &e = walk_entry(w, w.depth);
        // A submenu is entered on the way down only, never again after its last entry.
        if (e.kind == node_submenu && !came_up && w.depth + 1u < walk_frames) {
            w.frames[++w.depth] = {e.child, 0};
            return true;
        }
        if (top.index + 1u < menu_tree.lists[top.list].count) {
            ++top.index;
            return true;
        }
        if (w.depth == 0) return false;
        --w.depth;
        came_up = true;
    }
}

// Step the walk until it stands on an entry with title `text`. Returns false when the
// walk runs out first. The entry the walk stands on is never compared.
constexpr bool seek_menu_text(menu_walk &w, uint16_t text) {
    while (step_menu_walk(w)) {
        if (walk_entry(w, w.depth).text == text) return true;
    }
    return false;
}

// Walk to the first entry with title `text` after the first entry with title `anchor`
// (from the start when anchor is 0xFFFF). Returns false when there is none; the walk
// then stands where the search ended.
constexpr bool find_menu_entry(uint16_t text, uint16_t anchor, menu_walk &w) {
    w = start_menu_walk();
    // The anchor only moves the start: the search goes on from the anchor's entry.
    if (anchor != 0xFFFF && !seek_menu_text(w, anchor)) return false;
    return seek_menu_text(w, text);
}

// ---------------------------------------------------------------------------------
// The path of every entry, made from the walk at compile time
// ---------------------------------------------------------------------------------

// Characters of the longest path: a label of 4 characters on every level.
inline constexpr std::size_t max_path_characters = menu_levels * sizeof(menu_entry::label);

// An entry at its place in walk order: its title, the labels of its path from the root
// written one after the other, and the place of the next entry with the same title.
struct menu_path {
    uint16_t text = 0;
    uint16_t next_same_text = 0;  // walk place of the next entry with this title; 0: none
    uint8_t length = 0;
    char labels[max_path_characters]{};
};

// Largest title text number in the tree.
constexpr uint16_t largest_menu_text() {
    uint16_t largest = 0;
    for (const menu_entry &e : menu_tree.entries) largest = e.text > largest ? e.text : largest;
    return largest;
}
inline constexpr uint16_t max_menu_text = largest_menu_text();

// Every entry by its place in walk order (the root's first entry is place 0), and for
// every title the first place after place 0 that has it (0: none). Place 0 is never
// compared by a search, which always steps before it compares.
struct menu_paths_data {
    std::array<menu_path, menu_entry_count> by_place{};
    std::array<uint16_t, max_menu_text + 1> first_place{};
    std::size_t places = 0;
};

constexpr menu_paths_data make_menu_paths() {
    menu_paths_data p{};
    menu_walk w = start_menu_walk();
    do {
        if (p.places == menu_entry_count) return p;  // more places than entries: the assert below fails
        menu_path &path = p.by_place[p.places];
        path.text = walk_entry(w, w.depth).text;
        for (unsigned level = 0; level <= w.depth; ++level) {
            const menu_entry &e = walk_entry(w, level);
            for (unsigned i = 0; i < sizeof e.label && e.label[i] != 0; ++i) path.labels[path.length++] = e.label[i];
        }
        ++p.places;
    } while (step_menu_walk(w));
    // From the last place back, so that each place learns the next one with its title.
    for (std::size_t place = p.places; place-- > 1;) {
        menu_path &path = p.by_place[place];
        path.next_same_text = p.first_place[path.text];
        p.first_place[path.text] = static_cast<uint16_t>(place);
    }
    return p;
}

// The paths, made once at compile time.
inline constexpr menu_paths_data menu_paths = make_menu_paths();
static_assert(menu_paths.places == menu_entry_count, "the walk visits every entry once");

// The walk place of the entry that find_menu_entry finds: the first entry with title
// `text` after the first entry with title `anchor` (from the start when anchor is
// 0xFFFF); 0 when there is none.
constexpr uint16_t find_menu_place(uint16_t text, uint16_t anchor) {
    auto first = [](uint16_t t) -> uint16_t { return t <= max_menu_text ? menu_paths.first_place[t] : 0; };
    uint16_t after = 0;
    if (anchor != 0xFFFF) {
        after = first(anchor);
        if (after == 0) return 0;
    }
    uint16_t place = first(text);
    while (place != 0 && place <= after) place = menu_paths.by_place[place].next_same_text;
    return place;
}

// A few paths of the tree, with and without anchor, as the walk finds them.
static_assert(find_menu_place(440, 0xFFFF) != 0 && menu_paths.by_place[find_menu_place(440, 0xFFFF)].length == 4);
static_assert(find_menu_place(427, 0xFFFF) == 0, "the root's first entry is never compared");
static_assert(find_menu_place(580, 580) != find_menu_place(580, 0xFFFF));
static_assert(find_menu_place(440, 897) == 0 && find_menu_place(440, 1060) == 0);

}  // namespace kds
