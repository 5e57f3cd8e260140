// The enumerated values: for every table whose value is a small code, which value shows
// which text of the report language, in which form, what other values show and what the
// formatter returns. Three tables, in the grouping of the catalogue: the two-way flags,
// the two-value tables and the other single tables. render_enumeration interprets them.
#pragma once

#include <cstdint>
#include <initializer_list>

// The row vocabulary's short names (plain, text, count ...) stay in a namespace of their
// own so that they meet no other name of the library.
namespace kds::enumerated {

// ---------------------------------------------------------------------------------
// Row vocabulary
// ---------------------------------------------------------------------------------

// A value (a 16-bit element of the record, 0xFFFF compared like any other) and its text number.
struct value_text {
    uint16_t value;
    uint16_t text;
};

// How a text is written: plain (put_text, whole text) or padded to `width` columns
// (put_text_padded, at most 20 characters of the text, then spaces).
struct text_form {
    uint8_t width;  // 0: plain
};
inline constexpr text_form plain{0};
constexpr text_form padded(uint8_t w) { return text_form{w}; }

// What a value that matches no row appends: nothing, a fixed text (in the row's form),
// or a run of spaces.
enum class other_kind : uint8_t { nothing, text, spaces };
struct other_values {
    other_kind kind;
    uint16_t n;  // text number, or number of spaces
};
inline constexpr other_values nothing{other_kind::nothing, 0};
constexpr other_values text(uint16_t number) { return other_values{other_kind::text, number}; }
constexpr other_values spaces(uint8_t k) { return other_values{other_kind::spaces, k}; }

// The formatter's result for a matched value and for any other value: the characters
// appended (printed), the read count unchanged (count), 0, or a constant.
enum class result_kind : uint8_t { printed, count, zero, constant };
struct result_rule {
    result_kind matched;
    result_kind other;
    uint8_t constant;  // the constant of result_kind::constant
};
inline constexpr result_rule printed{result_kind::printed, result_kind::printed, 0};
inline constexpr result_rule count{result_kind::count, result_kind::count, 0};
inline constexpr result_rule printed_or_count{result_kind::printed, result_kind::count, 0};
inline constexpr result_rule printed_or_0{result_kind::printed, result_kind::zero, 0};
constexpr result_rule constant(uint8_t n) { return result_rule{result_kind::constant, result_kind::constant, n}; }
constexpr result_rule constant_or_0(uint8_t n) { return result_rule{result_kind::constant, result_kind::zero, n}; }

// One row: the tables it serves, the values it knows with their texts (searched in
// order, the first match wins), the form of the text, what other values show, the
// result, and the values that show nothing on purpose (they are no fault of an image).
struct enumeration {
    std::initializer_list<uint16_t> tables;
    std::initializer_list<value_text> texts;
    text_form form;
    other_values other;
    result_rule result;
    std::initializer_list<uint16_t> blank = {};
};

// The columns a row writes whenever it writes anything: the width of a padded form, when
// other values show nothing, a text in that form or that many spaces; 0 for plain texts,
// whose width is that of the text.
constexpr uint8_t fixed_width(const enumeration &e) {
    if (e.form.width == 0) return 0;
    if (e.other.kind == other_kind::spaces && e.other.n != e.form.width) return 0;
    return e.form.width;
}

// ---------------------------------------------------------------------------------
// Two-way flags: 0 shows one text, every other value (0xFFFF included) the other
// ---------------------------------------------------------------------------------

inline constexpr enumeration two_way_flags[] = {
    // tables                                                                   0           other values  result
    {{25, 27, 28, 29, 50, 98, 99, 127, 202, 208, 226, 227, 261, 406, 569, 572, 575},
                                                                                {{0, 617}}, plain, text(616),  printed},
    {{105, 162, 221, 258, 266, 279, 313, 384, 388, 390, 403, 415},              {{0, 660}}, plain, text(659),  printed},
    {{548},                                                                     {{0, 594}}, plain, text(1311), printed},
};

// The value an image writes for the other text of a two-way flag.
inline constexpr uint16_t flag_set_code = 1;

// ---------------------------------------------------------------------------------
// Two-value tables: 0 and 1 show a text each, other values append nothing
// ---------------------------------------------------------------------------------

inline constexpr enumeration two_value_tables[] = {
    // tables                                 0          1                        other values: result
    {{92, 101, 175, 176, 177, 198, 199, 200, 215, 218, 233, 264, 270, 308, 383, 391, 400, 454, 459, 495, 536},
                                              {{0, 618},  {1, 619}},  plain, nothing, printed_or_count},
    {{91},                                    {{0, 724},  {1, 723}},  plain, nothing, printed_or_count},
    {{196},                                   {{0, 728},  {1, 729}},  plain, nothing, printed_or_count},
    {{223},                                   {{0, 781},  {1, 782}},  plain, nothing, printed_or_count},
    {{224},                                   {{0, 783},  {1, 784}},  plain, nothing, printed_or_count},
    {{228},                                   {{0, 860},  {1, 861}},  plain, nothing, printed_or_count},
    {{249, 341},                              {{0, 851},  {1, 852}},  plain, nothing, printed_or_count},
    {{260},                                   {{0, 877},  {1, 928}},  plain, nothing, printed_or_count},
    {{494},                                   {{0, 1126}, {1, 1127}}, plain, nothing, printed_or_0},
    {{131},                                   {{0, 654},  {1, 655}},  plain, nothing, printed_or_0},
    // The read count also when a text was printed.
    {{217},                                   {{0, 759},  {1, 760}},  plain, nothing, count},
    {{236},                                   {{0, 856},  {1, 857}},  plain, nothing, count},
    {{245},                                   {{0, 872},  {1, 873}},  plain, nothing, count},
};

// ---------------------------------------------------------------------------------
// Other single tables
// ---------------------------------------------------------------------------------

inline constexpr enumeration single_tables[] = {
    // table  value -> text number                                      form        other values  result
    // 10: the language of a station; 1 and values above 26 leave the column empty,
    // unpadded. 1 is blank on purpose: the station speaks the system's language.
    {{10},  {{0, 606}, {2, 609}, {3, 607}, {4, 612}, {5, 611}, {6, 608}, {7, 613}, {8, 610}, {9, 923}, {10, 925},
             {11, 927}, {12, 926}, {13, 924}, {14, 937}, {15, 955}, {16, 956}, {17, 957}, {18, 958}, {19, 1486},
             {20, 1487}, {21, 1526}, {22, 1673}, {23, 1674}, {24, 1672}, {25, 335}, {26, 336}},
                                                                        padded(20), nothing,      count,
                                                                        /* blank */ {1}},
    {{21},  {{2, 744}, {4, 746}},                                       plain,      nothing,      printed_or_count},
    // 24: value 1 shows table 260 for (repeat index, no index), see render_table_24.
    {{24},  {{0, 876}},                                                 plain,      nothing,      printed_or_count},
    {{45},  {{0, 598}, {1, 599}},                                       padded(20), nothing,      count},
    {{80},  {{0, 1117}, {16, 1118}, {32, 1350}, {48, 1119}},            plain,      nothing,      printed_or_count},
    {{128}, {{0, 724}, {1, 723}, {2, 640}},                             plain,      nothing,      printed_or_0},
    {{134}, {{0, 614}, {1, 615}},                                       padded(20), nothing,      count},
    {{141}, {{1, 635}, {2, 636}, {3, 517}, {4, 515}, {5, 637}, {6, 506}, {8, 464}, {9, 638}, {10, 639}},
                                                                        padded(23), spaces(23),   constant(23)},
    {{171}, {{0, 1514}, {1, 628}, {2, 594}, {3, 649}, {4, 623}, {5, 1066}, {6, 1336}, {7, 1515}},
                                                                        padded(20), spaces(20),   constant(20)},
    {{214}, {{0, 617}, {1, 751}, {2, 752}},                             plain,      nothing,      printed_or_count},
    {{222}, {{0, 769}, {1, 770}, {2, 771}},                             plain,      nothing,      printed_or_count},
    {{225}, {{0, 798}, {1, 797}},                                       plain,      text(1661),   printed},
    {{240}, {{0, 660}, {1, 604}, {2, 820}, {3, 821}, {4, 822}, {5, 823}, {6, 824}, {7, 825}, {8, 837}, {9, 838},
             {10, 839}, {11, 840}, {12, 841}, {13, 842}, {14, 601}},
                                                                        plain,      nothing,      printed_or_count},
    {{265}, {{0, 916}, {1, 917}, {0xFFFF, 618}},                        padded(19), nothing,      count},
    {{271}, {{0, 899}, {1, 900}, {2, 901}},                             plain,      text(898),    printed},
    {{272, 273}, {{0, 902}, {1, 903}, {2, 895}},                        plain,      nothing,      printed_or_count},
    {{307}, {{0, 964}, {1, 965}, {2, 966}},                             plain,      nothing,      printed_or_count},
    {{312}, {{4, 978}, {8, 979}, {12, 980}, {16, 981}, {24, 1758}},     plain,      nothing,      printed_or_count},
    {{351}, {{1, 978}, {2, 1238}, {3, 1239}, {4, 1240}, {5, 1241}, {6, 985}, {7, 1242}},
                                                                        padded(14), nothing,      constant_or_0(14)},
    {{374}, {{1, 1061}, {2, 1059}, {3, 1062}},                          plain,      nothing,      printed_or_0},
    {{375}, {{1, 1064}, {2, 1065}},                                     plain,      nothing,      printed_or_0},
    {{385}, {{115, 1420}, {116, 1421}},                                 plain,      nothing,      printed_or_0},
    {{412}, {{1, 1177}, {2, 1176}},                                     plain,      nothing,      printed_or_0},
    {{416}, {{0, 1144}, {1, 1146}, {2, 1145}, {3, 1147}},               plain,      nothing,      printed_or_0},
    {{451}, {{1, 617}, {2, 1094}, {3, 1091}},                           padded(20), spaces(20),   constant(20)},
    {{452, 662, 663, 664}, {{1, 791}, {2, 1343}, {0xFFFF, 1144}},       plain,      nothing,      printed_or_count},
    {{458}, {{1, 625}, {2, 1313}},                                      plain,      nothing,      printed_or_0},
    {{476}, {{0, 640}, {2, 641}, {3, 749}, {4, 644}, {11, 643}, {12, 952}},
                                                                        plain,      nothing,      printed_or_0},
    {{477}, {{17, 641}, {20, 643}, {21, 952}, {43, 641}},               plain,      nothing,      printed_or_0},
    {{668}, {{1, 660}},                                                 plain,      text(659),    count},
    // 512: the value is element (repeat index low byte), not element 0; see render_repeat_element.
    {{512}, {{1, 1438}, {2, 904}, {3, 1436}},                           plain,      nothing,      printed_or_0},
};

}  // namespace kds::enumerated
