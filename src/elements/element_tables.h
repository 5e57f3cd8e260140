// The value of every element and the group line end after it, as constant tables in the
// grouping of the element value list, turned into lookups by element number.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>

#include "captions/layout_steps.h"
#include "elements/row_handlers.h"
#include "run/print_plans.h"
#include "run/repeat_counts.h"

namespace kds::element_tables {

using namespace notation;

// ---------------------------------------------------------------------------------------
// Values
// ---------------------------------------------------------------------------------------

// Where an element's value comes from.
enum class value_source : uint8_t {
    none,            // no value
    steps,           // the steps held in the action
    table_value,     // V t: one table, no index; t from table_values
    repeat_value,    // V t [repeat]: one table at the repeat index; t from repeat_values
    text_and_value,  // T x, S1, V t: a text, a space and one table; x and t from text_values
    handler,         // a row handler
};

// A short sequence of steps held in a table.
inline constexpr unsigned max_value_steps = 5;
struct step_seq {
    std::array<step, max_value_steps> s{};
    uint8_t n = 0;
};
constexpr step_seq seq(std::initializer_list<step> l) {
    step_seq q;
    for (const step &st : l) q.s[q.n++] = st;
    return q;
}

// What an element writes after its caption. With flag 2 or 3 the value is written only
// when that feature flag is set.
struct value_action {
    value_source source = value_source::none;
    uint8_t flag = 0;
    step_seq steps{};
    row_kind handler = row_kind::station;  // the row handler, for value_source::handler
};

constexpr value_action compose(std::initializer_list<step> l) { return {value_source::steps, 0, seq(l)}; }
constexpr value_action row(row_kind h) { return {value_source::handler, 0, {}, h}; }
constexpr value_action if_flag(uint8_t n, value_action a) {
    a.flag = n;
    return a;
}
inline constexpr value_action no_value = {};
inline constexpr value_action table_value = {value_source::table_value};
inline constexpr value_action repeat_value = {value_source::repeat_value};
inline constexpr value_action text_and_value = {value_source::text_and_value};

struct value_row {
    value_action action;
    std::initializer_list<uint16_t> elements;
};

// Value of each element (an element not listed prints no value).
inline constexpr value_row value_rows[] = {
    // value                                     elements
    {compose({S(3), V(11), S(3), V(15), EOL}),  {0}},
    {table_value,
     {1, 2, 3, 4, 5, 12, 13, 23, 27, 78, 79, 80, 85, 86, 87, 88, 89, 90, 91, 122, 132, 133, 134, 135, 147, 159, 160,
      161, 162, 163, 200, 201, 205, 206, 207, 210, 211, 214, 215, 216, 217, 220, 221, 224, 225, 231, 232, 233, 234,
      235, 236, 237, 238, 239, 240, 241, 242, 252, 253, 282, 283, 297, 298, 299, 303, 304, 322, 323, 328, 330, 337,
      338, 339, 340, 344, 345, 346, 347}},
    {repeat_value,                              {112, 153, 169, 170, 185, 187, 202, 204, 209, 213, 219}},
    {compose({V(44, 0)}),                       {243}},
    {compose({V(44, 1)}),                       {244}},
    {compose({V(212, 0)}),                      {280}},
    {compose({V(212, 1)}),                      {281}},
    {text_and_value,                            {222, 223, 226, 227, 228}},
    {compose({V(385), EOL}),                    {324}},
    {row(row_kind::station_count),              {77}},
    {if_flag(2, compose({EOL})),                {119}},
    {if_flag(3, compose({EOL})),                {197}},
    {if_flag(2, row(row_kind::trunk_module)),   {121}},
    {if_flag(3, row(row_kind::trunk_module)),   {199}},
    {compose({EOL}),
     {7, 10, 15, 18, 21, 25, 29, 32, 35, 38, 41, 44, 47, 49, 51, 53, 55, 57, 59, 61, 63, 65, 67, 69, 71, 73, 75, 82,
      92, 96, 99, 102, 105, 109, 113, 117, 124, 127, 130, 137, 139, 142, 145, 149, 154, 157, 165, 167, 172, 175, 177,
      179, 181, 189, 191, 194, 229, 246, 248, 250, 255, 258, 260, 266, 269, 272, 275, 278, 285, 288, 291, 301, 325,
      327, 329, 331, 333, 335, 342, 351, 353, 355, 357, 359, 361, 363, 365, 371}},
    {row(row_kind::station),
     {16, 30, 33, 39, 42, 45, 48, 50, 52, 83, 84, 94, 97, 106, 107, 114, 115, 146, 261, 334, 356}},
    {row(row_kind::scan),                       {19}},
    {row(row_kind::number_list),                {22}},
    {row(row_kind::station_code),               {36}},
    {row(row_kind::trunk_port),                 {100, 118, 125, 150, 247, 267, 286, 343}},
    {row(row_kind::trunk_module),               {193, 196}},
    {row(row_kind::slot_port),                  {178, 180, 182}},
    {row(row_kind::module),                     {292}},
    {row(row_kind::numbered),
     {8, 11, 26, 54, 56, 58, 60, 62, 64, 66, 68, 70, 72, 74, 76, 103, 110, 128, 131, 138, 140, 143, 155, 158, 166,
      168, 173, 176, 190, 230, 249, 251, 256, 259, 270, 273, 276, 279, 289, 302, 326, 332, 336, 350, 352, 354, 358,
      360, 362, 364, 366, 369, 372, 373}},
    {no_value,
     {6, 9, 14, 17, 20, 24, 28, 31, 34, 37, 40, 43, 46, 81, 93, 95, 98, 101, 104, 108, 111, 116, 120, 123, 126, 129,
      136, 141, 144, 148, 151, 152, 156, 164, 171, 174, 183, 184, 186, 188, 192, 195, 198, 203, 208, 212, 218, 245,
      254, 257, 262, 263, 264, 265, 268, 271, 274, 277, 284, 287, 290, 300, 341, 348, 349, 367, 368, 370, 374}},
};

struct element_table {
    uint16_t element;
    uint16_t table;
};

// Table of each element whose value is one table, no index (V t).
inline constexpr element_table table_values[] = {
    {1, 196},    {2, 101},    {3, 200},    {4, 198},    {5, 495},    {12, 73},    {13, 199},   {23, 374},
    {27, 376},   {78, 240},   {79, 249},   {80, 659},   {85, 32},    {86, 31},    {87, 92},    {88, 175},
    {89, 176},   {90, 177},   {91, 264},   {122, 25},   {132, 302},  {133, 304},  {134, 306},  {135, 305},
    {147, 394},  {159, 208},  {160, 222},  {161, 223},  {162, 224},  {163, 29},   {200, 214},  {201, 202},
    {205, 229},  {206, 453},  {207, 661},  {210, 230},  {211, 665},  {214, 231},  {215, 666},  {216, 232},
    {217, 244},  {220, 461},  {221, 667},  {224, 225},  {225, 383},  {231, 398},  {232, 399},  {233, 308},
    {234, 400},  {235, 80},   {236, 488},  {237, 403},  {238, 459},  {239, 261},  {240, 548},  {241, 569},
    {242, 668},  {252, 161},  {253, 404},  {282, 406},  {283, 28},   {297, 268},  {298, 269},  {299, 270},
    {303, 556},  {304, 557},  {322, 411},  {323, 412},  {328, 516},  {330, 517},  {337, 413},  {338, 414},
    {339, 415},  {340, 313},  {344, 417},  {345, 458},  {346, 27},   {347, 341},
};

// Table of each element whose value is one table read at the repeat index (V t [repeat]).
// Elements 169 and 170 repeat once, at the country code.
inline constexpr element_table repeat_values[] = {
    {112, 660},  {153, 669},  {169, 107},  {170, 106},  {185, 658},  {187, 656},  {202, 21},   {204, 452},
    {209, 662},  {213, 663},  {219, 664},
};

struct element_text_table {
    uint16_t element;
    uint16_t text;
    uint16_t table;
};

// Text and table of each element whose value is a text, a space and one table.
inline constexpr element_text_table text_values[] = {
    // element  text  table
    {222,       758,  217},
    {223,       855,  236},
    {226,       799,  226},
    {227,       799,  227},
    {228,       871,  245},
};

// The action of one element as the renderer runs it: the per-element tables resolved
// into steps.
constexpr value_action resolve_value(const value_action &a, uint16_t e) {
    switch (a.source) {
    case value_source::table_value:
        for (const element_table &t : table_values)
            if (t.element == e) return if_flag(a.flag, compose({V(t.table)}));
        break;
    case value_source::repeat_value:
        for (const element_table &t : repeat_values)
            if (t.element == e) return if_flag(a.flag, compose({V(t.table, idx_repeat)}));
        break;
    case value_source::text_and_value:
        for (const element_text_table &t : text_values)
            if (t.element == e) return if_flag(a.flag, compose({T(t.text), S(1), V(t.table)}));
        break;
    default:
        return a;
    }
    return {value_source::handler};  // missing from its table: table_matches_rows fails
}

constexpr std::array<value_action, element_limit> make_value_table() {
    std::array<value_action, element_limit> by_element{};
    for (const value_row &r : value_rows)
        for (uint16_t e : r.elements) by_element[e] = resolve_value(r.action, e);
    return by_element;
}
inline constexpr auto value_table = make_value_table();

// Every element of the full plan is named by exactly one value row, and no other element
// is named.
constexpr bool plan_elements_named_once() {
    std::array<unsigned, element_limit> named{};
    for (const value_row &r : value_rows)
        for (uint16_t e : r.elements) ++named[e];
    std::array<bool, element_limit> in_plan{};
    for (uint16_t e : full_plan) in_plan[e] = true;
    for (unsigned e = 0; e < element_limit; ++e)
        if (named[e] != (in_plan[e] ? 1u : 0u)) return false;
    return true;
}
static_assert(plan_elements_named_once());

// The per-element tables name exactly the elements of their value rows: every element of
// the rows is found, and the tables hold no more entries than the rows name.
template <typename Entry, std::size_t N>
constexpr bool table_matches_rows(value_source source, const Entry (&)[N]) {
    std::size_t named = 0;
    for (const value_row &r : value_rows) {
        if (r.action.source != source) continue;
        for (uint16_t e : r.elements)
            if (value_table[e].source != value_source::steps) return false;
        named += r.elements.size();
    }
    return named == N;
}
static_assert(table_matches_rows(value_source::table_value, table_values));
static_assert(table_matches_rows(value_source::repeat_value, repeat_values));
static_assert(table_matches_rows(value_source::text_and_value, text_values));
static_assert(std::size(table_values) == 78 && std::size(repeat_values) == 11 && std::size(text_values) == 5);

// ---------------------------------------------------------------------------------------
// Group line ends
// ---------------------------------------------------------------------------------------

// When an element takes the extra line end after its value.
enum class group_end : uint8_t {
    none,         // never
    always,       // on every repeat
    last_repeat,  // on the last repeat, as the repeat index stands after the value
};

// With flag 2 or 3 the line end is taken only when that feature flag is set as well.
struct group_end_rule {
    group_end when = group_end::none;
    uint8_t flag = 0;
};

struct group_end_row {
    group_end_rule rule;
    std::initializer_list<uint16_t> elements;
};

// Group line end of each element (an element not listed takes none).
inline constexpr group_end_row group_end_rows[] = {
    // rule                           elements
    {{group_end::always, 0},
     {0, 5, 13, 23, 27, 79, 91, 122, 135, 147, 162, 163, 170, 201, 228, 244, 253, 299, 303, 304, 340, 345, 349}},
    {{group_end::last_repeat, 0},
     {8, 11, 16, 19, 22, 26, 30, 33, 36, 39, 42, 45, 48, 50, 52, 54, 56, 58, 60, 62, 64, 66, 68, 70, 72, 74, 76, 80,
      83, 84, 93, 94, 97, 100, 103, 107, 110, 112, 115, 118, 125, 128, 131, 138, 140, 143, 146, 150, 153, 155, 158,
      166, 168, 173, 176, 178, 180, 182, 187, 190, 193, 196, 221, 224, 230, 239, 240, 241, 242, 247, 249, 251, 256,
      259, 261, 267, 270, 273, 276, 279, 286, 289, 292, 302, 326, 328, 330, 332, 334, 336, 343, 350, 352, 354, 356,
      358, 360, 362, 364, 366, 372}},
    {{group_end::last_repeat, 2},     {121}},
    {{group_end::last_repeat, 3},     {199}},
};

constexpr std::array<group_end_rule, element_limit> make_group_end_table() {
    std::array<group_end_rule, element_limit> by_element{};
    for (const group_end_row &r : group_end_rows)
        for (uint16_t e : r.elements) by_element[e] = r.rule;
    return by_element;
}
inline constexpr auto group_end_table = make_group_end_table();

constexpr bool group_ends_named_once() {
    std::array<unsigned, element_limit> named{};
    std::size_t total = 0;
    for (const group_end_row &r : group_end_rows) {
        for (uint16_t e : r.elements) ++named[e];
        total += r.elements.size();
    }
    for (unsigned n : named)
        if (n > 1) return false;
    return total == 23 + 101 + 1 + 1;
}
static_assert(group_ends_named_once());

}  // namespace kds::element_tables
