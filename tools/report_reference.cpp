// report_reference: writes docs/report-reference.md, the reference of the report for
// whoever writes or reads an image: every section of the full report in plan order with
// its captions in English as the report prints them, the menu path of every caption, the
// tables and records that feed each value and the kind of value each shows, and the
// conditions under which lines appear; then every table the report reads.
//
// Everything comes from the library's own tables: the plans, repeat counts, caption
// table, menu tree, element values, row layouts, port and module tables, the rendering
// catalogues and the list of tables read. The captions are composed by the library
// itself, in English, from the text library.
//
//   report_reference            the reference on standard output
//   report_reference -o FILE    written to FILE
//   report_reference --check FILE
//                               exit 0 when FILE holds the reference as it is generated,
//                               1 (naming the first line that differs) when not
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "accs_image.h"
#include "captions/caption_table.h"
#include "captions/captions.h"
#include "captions/menu_tree.h"
#include "captions/sections.h"
#include "contracts/direct_reads.h"
#include "elements/element_tables.h"
#include "elements/numbered_row_table.h"
#include "elements/port_row_table.h"
#include "elements/row_handlers.h"
#include "elements/run_start.h"
#include "elements/station_row_table.h"
#include "elements/tables_read.h"
#include "formatters/composite_renderings.h"
#include "formatters/enumerated_values.h"
#include "formatters/enumeration_table.h"
#include "formatters/number_renderings.h"
#include "formatters/renderings.h"
#include "formatters/table_value.h"
#include "run/print_plans.h"
#include "run/repeat_counts.h"
#include "run/plan_cursor.h"
#include "texts/texts.h"

namespace {

using namespace kds;
using std::string;

// ---------------------------------------------------------------------------------------
// Texts and captions in English
// ---------------------------------------------------------------------------------------

// The run the captions are composed in: English texts, both feature flags set so that
// the captions that depend on them are written too.
struct english_run {
    // Null until the constructor parses the image. The destructor hands it to accs_free_image.
    accs_image *image = nullptr;
    run_state rs{};
    // Must run before anything calls text_of or compose_caption. main builds it first and keeps it
    // alive until the reference has been generated.
    english_run() {
        // The image holds the report-language record (table 10) and feature-flag records 2 and 3
        // of table 577, each with element 0 set to 1. Captions that depend on either flag are
        // therefore composed too.
        static const char text[] = "kds-image 1\nrec 10 0 - w 1\nrec 577 2 - w 1\nrec 577 3 - w 1\n";
        char err[256] = "";
        // The length leaves out the terminating NUL that the string literal carries.
        image = accs_parse_image(text, sizeof text - 1, "english", err, sizeof err);
        // The image has to be installed as the library's database before prepare_run, so that the
        // run reads its language and flags from it.
        set_db_ptr(image);
        prepare_run(rs, 0);
    }
    // The database pointer is cleared before the image is freed, so the library never holds a
    // pointer to freed memory.
    ~english_run() {
        set_db_ptr(nullptr);
        accs_free_image(image);
    }
};

// Set by main to a run that lives on main's stack. Every function below that composes text goes
// through it, so none of them may be called before main sets it.
english_run *english = nullptr;

// Fetches text `number` of the run's language into a 48-byte buffer. The string takes exactly the
// byte count fetch_text returns, so the buffer needs no terminator.
string text_of(uint16_t number) {
    // Stays unterminated; only the first n bytes are read back.
    uint8_t buf[48];
    const uint8_t n = fetch_text(english->rs, number, buf, sizeof buf);
    return string(reinterpret_cast<const char *>(buf), n);
}

// Only trailing spaces are removed; tabs and other blanks stay.
string trim_right(string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The caption lines of an element on repeat 0 or on a later repeat, as printed.
std::vector<string> caption_lines(uint16_t element, uint16_t repeat) {
    // The loop does not stop at the first match, so the cursor ends on the element's last entry in
    // the plan. An element missing from the plan leaves the cursor where the previous call put it.
    run_state &rs = english->rs;
    for (const uint16_t *p = rs.plan.first; p != rs.plan.first + rs.plan.length; ++p)
        if (*p == element) rs.cursor.position = p;
    // With repeat_count = repeat + 1, the cursor stands on the last repeat of a run that is just
    // long enough. Repeat 0 composes the first caption and repeat 1 the later one.
    rs.cursor.repeat_index = repeat;
    rs.cursor.repeat_count = static_cast<uint16_t>(repeat + 1);
    // The line buffer is emptied so that the caption starts at position 0 and line_len is its
    // length alone.
    rs.line_len = 0;
    compose_caption(rs);
    std::vector<string> lines;
    string text(reinterpret_cast<const char *>(rs.line_buf), rs.line_len);
    // Splits at each CR LF and trims the end of every piece. "AB\r\nCD" gives "AB" and "CD"; a
    // caption that ends in CR LF adds a final empty line, and an empty caption gives one empty
    // line.
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(trim_right(text.substr(start, end == string::npos ? string::npos : end - start)));
        if (end == string::npos) break;
        start = end + 2;
    }
    return lines;
}

// True only for row captions whose `later` steps are not empty. Setting captions and elements
// without a caption print the same caption on every repeat.
bool has_later_caption(uint16_t element) {
    const caption_table::caption_entry c = caption_table::caption_lookup[element];
    return c.kind == caption_table::caption_kind::row && caption_table::caption_rows[c.arg].later.size() != 0;
}

// Runs of spaces as one space: a caption as a cell of a table.
string collapse(const string &s) {
    // Leading spaces are dropped because `out` is still empty, and every further space that
    // follows a space is dropped too. "  Name   Port " becomes "Name Port".
    string out;
    for (char c : s) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    return trim_right(out);
}

// A text for a cell of a Markdown table.
string cell(const string &s) {
    // Only '|' is escaped, as "\|", so that it does not split the Markdown cell. "a|b" becomes
    // "a\|b".
    string out;
    for (char c : s) {
        if (c == '|') out += '\\';
        out += c;
    }
    return out;
}

// ---------------------------------------------------------------------------------------
// Menu paths
// ---------------------------------------------------------------------------------------

// The menu-path references of an element's caption: text and anchor of every reference
// step, in the order written.
std::vector<std::pair<uint16_t, uint16_t>> references_of(uint16_t element) {
    // The pairs are (text, anchor). For text_ref and ref the anchor is in b; for ref_padded it is
    // in c.
    std::vector<std::pair<uint16_t, uint16_t>> refs;
    // Any step that is not a reference adds nothing.
    auto add = [&](const step &st) {
        switch (st.kind) {
        case step_kind::text_ref:
        case step_kind::ref: refs.push_back({st.a, st.b}); break;
        case step_kind::ref_padded: refs.push_back({st.a, st.c}); break;
        default: break;
        }
    };
    const caption_table::caption_entry c = caption_table::caption_lookup[element];
    // A setting caption holds no step list of its own. Its single reference is rebuilt with
    // notation::TR from the caption's argument.
    if (c.kind == caption_table::caption_kind::setting) add(notation::TR(c.arg));
    if (c.kind == caption_table::caption_kind::row) {
        // The first-repeat steps come before the later-repeat steps, so a reference that occurs in
        // both is listed twice.
        for (const step &st : caption_table::caption_rows[c.arg].first) add(st);
        for (const step &st : caption_table::caption_rows[c.arg].later) add(st);
    }
    return refs;
}

// "[1411] Stations › Name": the reference as printed and the titles of the menus on its
// path; empty when the text has no menu entry.
string menu_path(uint16_t text, uint16_t anchor) {
    // An empty result tells write_sections to leave this reference out of the Menu path cell.
    menu_walk w;
    if (!find_menu_entry(text, anchor, w)) return "";
    string labels, titles;
    // Levels 0 to depth inclusive, from the top menu down. For the labels "14" and "11" the labels
    // string becomes "1411".
    for (unsigned level = 0; level <= w.depth; ++level) {
        const menu_entry &e = walk_entry(w, level);
        // strnlen stops at the size of the label array, so a label that fills the array without a
        // NUL is still read within bounds.
        labels.append(e.label, strnlen(e.label, sizeof e.label));
        titles += (level != 0 ? " › " : "") + text_of(e.text);
    }
    // The joined labels are enclosed between texts 1351 and 1352 as the report prints a reference,
    // set in backticks, and followed by the menu titles.
    return "`" + text_of(1351) + labels + text_of(1352) + "` " + titles;
}

// ---------------------------------------------------------------------------------------
// Kinds of value, by rendering
// ---------------------------------------------------------------------------------------

// The note on a row of a rendering catalogue: the kind of value its tables show, in the
// list of elements, and what a record shows, in the list of tables. `render` names the
// rendering of the row, so that the notes can be held against the rows.
struct kind_note {
    // Must equal the render of the catalogue row at the same position; notes_follow_rows checks
    // this.
    rendering render;
    // Written after each value cell in the element tables.
    const char *kind;
    // Written in the "Shown as" column of the table list, unless table_notes has an entry for the
    // table.
    const char *what;
};

// A catalogue's notes are one for each of its rows, in the order of the rows: a row added
// without its note, or notes out of step with the rows, fail the build.
template <std::size_t Rows, std::size_t Notes>
constexpr bool notes_follow_rows(const rendering_group (&rows)[Rows], const kind_note (&notes)[Notes]) {
    // A catalogue row with two notes, or a note with no row, changes the count and fails here
    // before any row is compared.
    if (Rows != Notes) return false;
    // Compares position by position, so two notes swapped fail even when both renders exist in the
    // catalogue.
    for (std::size_t i = 0; i < Rows; ++i)
        if (rows[i].render != notes[i].render) return false;
    return true;
}

// Notes on the catalogue of enumerated values, row by row.
constexpr kind_note enumeration_note = {render_enumeration, "text choice", "a text chosen by the value of element 0"};
// Each entry pairs with the row of enumerated_value_renderings at the same position. The first
// four rows share one note.
constexpr kind_note enumerated_notes[] = {
    enumeration_note,  // flag texts 617 / 616
    enumeration_note,  // flag texts 660 / 659
    enumeration_note,  // flag texts 618 / 619
    enumeration_note,  // single enumerations
    {render_table_24, "text choice", "a text chosen by the value of element 0; 1 shows table 260 at the same entry"},
    {render_repeat_element, "text choice", "a text chosen by element r of the record (r: the line, 0 to 2)"},
};
// Evaluated at compile time. Adding, dropping or reordering a row of the catalogue without its
// note stops the build.
static_assert(notes_follow_rows(enumerated_value_renderings, enumerated_notes),
              "every row of the catalogue of enumerated values needs its note, in the order of the rows");

using namespace number_catalogue;

// Notes on the catalogue of numbers and strings, row by row.
constexpr kind_note number_notes[] = {
    {digit_string<all_elements>, "digit string", "dial digits (`digits`), over the read count of elements"},
    {digit_string<4>, "digit string", "dial digits (`digits`), at most the first 8"},
    {call_number<dashes, shown>, "call number",
     "call number of the station index in element 0 (its table-56 record), 6 columns; 0xFFFF shows ------"},
    {call_number<not_tested, count>, "call number", "call number of the station index in element 0, 6 columns"},
    {character_string<as_stored>, "name", "characters (`chars`), up to 0xFF or the read count"},
    {character_string<digits_below_10>, "name",
     "characters (`chars`), up to 0xFF or the read count; a byte below 10 shows as that digit"},
    {small_number<two_digits_blanked, 1, nothing, shown>, "number",
     "value + 1 in two columns (0 shows as 1); 0xFFFF shows nothing"},
    {small_number<two_digits, 1, dash, shown>, "number", "value + 1 in two digits; 0xFFFF shows -"},
    {small_number<two_digits, 0, dash, shown>, "number", "the value in two digits; 0xFFFF shows -"},
    {small_number<two_digits, 0, not_tested, count>, "number", "the value in two digits"},
    {small_number<element_pairs, 0, dash, shown>, "number", "elements 0 and 1 in two digits each; 0xFFFF shows -"},
    {small_number<hundreds_pairs, 0, dashes, count>, "number",
     "the value in four digits (905 shows 0905); 0xFFFF shows ----"},
    {small_number<port_pairs, 0, not_tested, shown>, "port",
     "the port of the port index in element 0 (tables 425 and 424), slot and port in four digits; ---- for none"},
    {small_number<units, 1, dash, count>, "number", "the last digit of value + 1; 0xFFFF shows -"},
    {small_number<units, 0, dash, shown>, "number", "the last digit of the value; 0xFFFF shows -"},
    {small_number<units, 0, dash_or_1, shown>, "number", "the last digit of the value; 0xFFFF and 1 show -"},
    {small_number<byte_decimal, 0, not_tested, shown>, "number", "the low byte of the value in decimal"},
    {small_number<decimal_in_3, 1, nothing, shown>, "number",
     "value + 1 in decimal, right-aligned in 3 columns; 0xFFFF shows nothing"},
    {small_number<hex_before_f, 0, not_tested, count>, "code",
     "(element 0 × 256) OR element 1 in hexadecimal: its first three digits, up to the first F"},
    {small_number<decimal_again, 0, not_tested, count>, "number", "the value in decimal; 0 shows nothing"},
};
// The same compile-time check for the catalogue of numbers and strings.
static_assert(notes_follow_rows(number_renderings, number_notes),
              "every row of the catalogue of numbers and strings needs its note, in the order of the rows");

// Notes on the catalogue of composite renderings, row by row.
constexpr kind_note composite_notes[] = {
    {render_eight_columns, "eight columns",
     "for columns 0 to 7 the low byte of table 57 record (value, column) in two digits, -- without a record"},
    {render_amount, "amount", "an amount (`u32`) in 12 columns, in the format of table 72 record 0"},
    {render_date, "date", "elements 0, 1, 2: day, month, two-digit year; shown in the order of table 9"},
    {render_time, "time", "elements 1, 2, 3: hours, minutes, seconds"},
    {render_keyed_digits, "digit string", "dial digits after the key (`key 83 ENTRY bdigits \"...\"`), 39 columns"},
    {render_selected_field, "by second index", "a field chosen by the second index"},
    {render_station_or_digits, "call number or digits",
     "element 17 = 0: call number of the station index in element 18; 1: dial digits from element 19"},
    {render_number_or_name, "by first index", "first index 0: two digits of the value; 1 to 3: characters (`chars`)"},
    {render_keyed_name, "entry and name",
     "the entry in three digits and the name after the key (`key 238 ENTRY bchars \"...\"`)"},
    {render_prefixed_number, "prefix and digits",
     "the prefix (first table-96 record (value, 0-9) that is not empty) and the dial digits from element 1; "
     "0xFF shows -"},
    {render_three_fields, "three fields",
     "digit of element 0, text choice of element 1 (1, 2, 255), character of element 2 unless 255"},
    {render_numbered_row, "numbered row", "row label and row number (first index + 1), then the value"},
};
// The same compile-time check for the catalogue of composite renderings.
static_assert(notes_follow_rows(composite_renderings, composite_notes),
              "every row of the catalogue of composite renderings needs its note, in the order of the rows");

// The catalogues with their notes.
struct catalogue_notes {
    // The catalogue's rows, viewed in place.
    std::span<const rendering_group> rows;
    // The matching notes, indexed like `rows`.
    std::span<const kind_note> notes;
};
// note_of searches these in this order, so a table listed in two catalogues takes its note from
// the earlier one.
constexpr catalogue_notes notes_by_catalogue[] = {
    {enumerated_value_renderings, enumerated_notes},
    {number_renderings, number_notes},
    {composite_renderings, composite_notes},
};

// Tables whose rendering shows a field chosen by an index, told apart.
struct table_note {
    // Compared with each table of tables_read::tables in write_tables.
    uint16_t table;
    const char *what;
};
// In write_tables these texts replace the catalogue note's `what` for their tables, whose value
// depends on the second index.
const table_note table_notes[] = {
    {120, "by the second index: 0-3 a destination (call number of station 0-166, #216-#225, #329, *, #9), "
          "4 two digits, 5 call number or *1-*4, 6 text choice (1, 2, 255)"},
    {121, "by the second index: 8 a text choice (0, 1, 2, 3, 6), 0-7 the call number of a station index"},
    {169, "by the second index: 0 value + 1 in two digits (0xFFFF shows --), 1 and 2 a text choice"},
};

// The note on the catalogue row of `table`; null for a table without a rendering.
const kind_note *note_of(unsigned table) {
    // Returns at the first row that lists the table. If that row has no render, the result is
    // null, even when a later row lists the same table.
    for (const catalogue_notes &c : notes_by_catalogue)
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            for (uint16_t t : c.rows[i].tables)
                if (t == table) return c.rows[i].render != nullptr ? &c.notes[i] : nullptr;
    return nullptr;
}

// "0 No · 1 Yes · other values: nothing" for an enumerated table.
string choices_of(unsigned table) {
    // The three lists of enumerations are searched in this order, and the first enumeration that
    // lists the table gives the text.
    const std::span<const enumerated::enumeration> rows[] = {enumerated::two_way_flags, enumerated::two_value_tables,
                                                            enumerated::single_tables};
    for (std::span<const enumerated::enumeration> list : rows)
        for (const enumerated::enumeration &e : list)
            for (uint16_t t : e.tables) {
                if (t != table) continue;
                string s;
                for (const enumerated::value_text &v : e.texts) {
                    // The separator is added only once `s` holds something, so the first value has
                    // none before it.
                    s += s.empty() ? "" : " · ";
                    // 0xFFFF is written in hexadecimal and every other value in decimal. For the
                    // values 0 and 1, with the other kind "nothing", the result is "0 No · 1 Yes ·
                    // other values: nothing".
                    s += (v.value == 0xFFFF ? string("0xFFFF") : std::to_string(v.value)) + " " + text_of(v.text);
                }
                // Table 24 also shows table 260 for the value 1, as its rendering note says, so
                // the choice is added by hand.
                if (table == 24) s += " · 1 table 260";
                // No default case: every other_kind writes its own tail.
                switch (e.other.kind) {
                case enumerated::other_kind::nothing: s += " · other values: nothing"; break;
                case enumerated::other_kind::text: s += " · other values: " + text_of(e.other.n); break;
                case enumerated::other_kind::spaces: s += " · other values: blank"; break;
                }
                // Only the first matching enumeration counts. An empty string means the table is
                // no enumeration.
                return s;
            }
    return "";
}

// ---------------------------------------------------------------------------------------
// Values of the elements
// ---------------------------------------------------------------------------------------

// What the row index of a layout stands for, by handler.
struct row_names {
    // What idx_row prints as. handler_row_of supplies "t" for trunk rows.
    const char *row = "k";         // idx_row
    // What idx_row_trunk prints as.
    const char *row_trunk = "124+t";  // idx_row_trunk
    // Printed for the numbered_row_table::list_position index code.
    uint16_t list_position = 0;    // the element's list in a paired list
};

// Turns an index code of a step into the name the reference uses. Any code without a case is a
// literal index and is printed as its number.
string index_name(uint16_t code, const row_names &names, uint16_t loop_first, uint16_t loop_last) {
    switch (code) {
    case idx_none: return "-";
    case idx_repeat: return "r";
    // A loop index shows its whole range, such as "j=0-7", taken from the enclosing loop step.
    case idx_loop: return "j=" + std::to_string(loop_first) + "-" + std::to_string(loop_last);
    case idx_row: return names.row;
    case idx_repeat_trunk: return "124+r";
    case idx_row_trunk: return names.row_trunk;
    case numbered_row_table::list_position: return std::to_string(names.list_position);
    default: return std::to_string(code);
    }
}

// Gives "`TABLE I J` kind". A table with no catalogue note is marked "presence only"; for example,
// table T read with idx_repeat and idx_none becomes "`T r -` presence only".
string value_cell(const step &st, const row_names &names, uint16_t loop_first = 0, uint16_t loop_last = 0) {
    // st.a holds the table number of a value step.
    const kind_note *n = note_of(st.a);
    return "`" + std::to_string(st.a) + " " + index_name(st.b, names, loop_first, loop_last) + " " +
           index_name(st.c, names, loop_first, loop_last) + "` " + (n != nullptr ? n->kind : "presence only");
}

// The value cells and texts of a list of steps, left to right.
std::vector<string> cells_of(const step *first, std::size_t count, const row_names &names) {
    // Walks the steps in print order and keeps only those that show something: values, texts and
    // entry numbers. Other step kinds add no cell.
    std::vector<string> cells;
    for (std::size_t i = 0; i < count; ++i) {
        const step &st = first[i];
        // A loop step covers the next st.c steps, with a and b as the range of j. Only the value
        // steps among them become cells, each showing that range.
        if (st.kind == step_kind::loop) {
            // The bound i + k < count keeps a loop whose count runs past the list from reading
            // beyond it.
            for (std::size_t k = 1; k <= st.c && i + k < count; ++k)
                if (first[i + k].kind == step_kind::value) cells.push_back(value_cell(first[i + k], names, st.a, st.b));
            // Jumps over the steps the loop covered, so they are not listed a second time.
            i += st.c;
        } else if (st.kind == step_kind::value) {
            cells.push_back(value_cell(st, names));
        } else if (st.kind == step_kind::text || st.kind == step_kind::text_padded) {
            cells.push_back("text \"" + text_of(st.a) + "\"");
        } else if (st.kind == step_kind::entry2 || st.kind == step_kind::entry2s || st.kind == step_kind::entry1 ||
                   st.kind == step_kind::entry_left || st.kind == step_kind::entry_byte ||
                   st.kind == step_kind::entry_right) {
            // Every kind of entry step prints the line number r + 1, whatever its alignment or
            // width.
            cells.push_back("entry number r+1");
        }
    }
    return cells;
}

// Lets fixed step lists, given as brace lists, go through the same walk.
std::vector<string> cells_of(std::initializer_list<step> s, const row_names &names) {
    return cells_of(s.begin(), s.size(), names);
}

// The separator goes only after text that is already there. An empty first part is therefore
// absorbed: joining "" and "b" with ", " gives "b".
string join(const std::vector<string> &parts, const char *sep) {
    string s;
    for (const string &p : parts) s += (s.empty() ? "" : sep) + p;
    return s;
}

// "4, 9, 14": numbers, such as elements, tables or module types, in the order given.
template <class Numbers>
string list_of(const Numbers &values) {
    // The values are printed as 16-bit numbers in the order the container yields them, so a
    // std::set gives them in ascending order.
    string s;
    for (uint16_t v : values) s += (s.empty() ? "" : ", ") + std::to_string(v);
    return s;
}

// The values an element writes, left to right, and what makes its lines appear.
struct element_values {
    // The "Values, left to right" cell of the element's row.
    string values;
    // The "Lines" cell. values_of appends the flag and caption conditions to it.
    string lines;
};

// Describes how many lines an element prints, according to its repeat rule.
string repeats_of(uint16_t e) {
    const repeat_entry r = repeat_table[e];
    switch (r.rule) {
    case repeat_rule::fixed:
        // A fixed count of 1 names no r.
        if (r.count == 1) return "one line";
        // count 3 with start 2 gives "3 lines, r = 2 to 4".
        return std::to_string(r.count) + " lines, r = " + std::to_string(r.start) + " to " +
               std::to_string(r.start + r.count - 1);
    case repeat_rule::scan: return "up to " + std::to_string(r.count) + " lines";
    case repeat_rule::feature_ports: return "one line, 20 (r = 0 to 19) when feature flag 3 (table 577 record 3) is set";
    case repeat_rule::country: return "one line, r = the country code (`country`)";
    case repeat_rule::unchanged: {
        // The count the nearest element before it in the full plan set.
        uint16_t before = e;
        // i runs from the last plan index down to 1. The element's last entry is found, and the
        // entry before it is the starting point.
        for (std::size_t i = full_plan.size(); i-- > 1;)
            if (full_plan[i] == e) {
                std::size_t k = i - 1;
                while (k > 0 && repeat_table[full_plan[k]].rule == repeat_rule::unchanged) --k;
                before = full_plan[k];
                break;
            }
        // If the element is not in the plan, or only at index 0, `before` stays the element itself
        // and its own count is reported.
        return std::to_string(repeat_table[before].count) + " lines, as element " + std::to_string(before);
    }
    }
    // Reached only by a rule value that none of the cases names.
    return "";
}

// The call number of the station index k of a row.
const string call_number_cell = "`" + std::to_string(call_number_table) + " k -` call number";

// A station row opens with the call number of its station index k, preceded by a text on the one
// prefixed element, and continues with the cells of its layout.
element_values station_row(uint16_t e) {
    using namespace station_row_table;
    // High-index elements number their stations from first_high_index instead of 0.
    const bool high = is_high_index_element(e);
    std::vector<string> cells;
    if (e == prefixed_element) cells.push_back("text \"" + text_of(prefix_text) + "\"");
    cells.push_back(call_number_cell);
    // layout_index is one-based, so 1 selects the first station layout.
    const station_layout &l = station_layouts[layout_index[e] - 1];
    for (const string &c : cells_of(l.cells, row_names{})) cells.push_back(c);
    const unsigned first = high ? first_high_index : 0;
    // With a count of 10 and no high index, this gives "k = 0 to 9".
    return {join(cells, "; "), "one line for each station index k = " + std::to_string(first) + " to " +
                                   std::to_string(first + repeat_table[e].count - 1)};
}

// "1 port", "2 ports".
string ports(unsigned n) { return std::to_string(n) + (n == 1 ? " port" : " ports"); }

// How port p of a module is named to phylog, as B and C.
const char *port_naming(port_row_table::port_split split) {
    // Each split names port p to phylog as B and C. For pairs, port 5 is B = 2, C = 1.
    switch (split) {
    case port_row_table::port_split::pairs: return "port div 2, port mod 2";
    case port_row_table::port_split::c_is_port: return "0, port";
    case port_row_table::port_split::b_is_port: return "port, 0";
    }
    // Reached only by a split value that none of the cases names.
    return "";
}

// The trunk index in the steps of a trunk row.
constexpr row_names trunk_names = {"t", "124+t", 0};

// A trunk row opens with its port. The cells come from every row of the chosen list that belongs
// to the element, so an element listed twice gets both rows' cells.
element_values trunk_row(uint16_t e, bool modules) {
    using namespace port_row_table;
    std::vector<string> cells{"port: slot and port in four digits"};
    for (const element_row &r : modules ? std::span<const element_row>(layouts::trunk_module_rows)
                                        : std::span<const element_row>(layouts::trunk_port_rows))
        if (r.element == e)
            for (const string &c : cells_of(r.cells.begin(), r.cells.size(), trunk_names))
                cells.push_back(c);
    // Elements with the feature_ports rule walk slot 0 and no other slot; all others walk slots 1
    // to 6.
    const bool slot0 = repeat_table[e].rule == repeat_rule::feature_ports;
    string lines = string("one line for each trunk port of ") + (slot0 ? "slot 0 (ports 0 to 19)" : "slots 1 to 6") +
                   (modules ? " on a trunk module" : "") + ", see [Slots, modules and ports](#slots-modules-and-ports)";
    return {join(cells, "; "), lines};
}

// A slot-port row shows its port, then one cell for each value table that slot_port_values lists
// for the element.
element_values slot_port_row(uint16_t e) {
    using namespace port_row_table;
    std::vector<string> cells{"port: slot and port in four digits"};
    bool has_value = false;
    for (const element_table &v : slot_port_values)
        if (v.element == e) {
            // The kind is taken from the table's catalogue note.
            cells.push_back("`" + std::to_string(v.table) + " slot port` " + note_of(v.table)->kind);
            has_value = true;
        }
    // An element with no value table of its own shows the call number of the station on that port
    // instead.
    if (!has_value) cells.push_back("call number of the station on the port (logical port 0-123), else -------");
    return {join(cells, "; "), "one line for each port of slots 1 to 6 with a physical port, see [Slots, modules and "
                               "ports](#slots-modules-and-ports)"};
}

// Describes a numbered list element, using the kind of its layout: paired, repeat by repeat, or
// one cell list.
element_values numbered_list_row(uint16_t e) {
    using namespace numbered_row_table;
    const layout_entry l = layout_lookup[e];
    if (l.kind == layout_kind::paired) {
        const paired_list &p = paired_lists[l.index];
        // In a paired list, idx_row is the entry e, and the list_position code prints the
        // element's position in the pair of lists.
        row_names names{"e", "", l.position};
        const string cell = value_cell(notation::V(p.table, p.i, p.j), names);
        // Each line shows two entries. With 10 entries, line r shows entries 2r and 2r+1, and
        // entries 0 to 9 take five lines.
        return {"entry number e+1; " + cell + "; the same for the next entry",
                "two entries a line, e = 2r and 2r+1, entries 0 to " + std::to_string(p.entries - 1)};
    }
    const numbered_row &n = numbered_rows[l.index];
    // A row whose cells differ from repeat to repeat lists each repeat's cells, prefixed with
    // "r=N".
    if (!n.by_repeat.empty()) {
        std::vector<string> lines;
        for (std::size_t r = 0; r < n.by_repeat.size(); ++r)
            lines.push_back("r=" + std::to_string(r) + ": " + join(cells_of(n.by_repeat[r], row_names{}), ", "));
        return {join(lines, "; "), repeats_of(e)};
    }
    // One cell list serves every repeat.
    return {join(cells_of(n.cells, row_names{}), "; "), repeats_of(e)};
}

element_values scan_row(uint16_t e) {
    using namespace station_row_table;
    // The name table and the digit table are both read by key ENTRY, not by record indexes.
    const string name = std::to_string(scan_name_table), digits = std::to_string(scan_digits_table);
    return {"`" + name + "` entry and name (`key " + name + " ENTRY`); `" + digits + "` digit string (`key " + digits +
                " ENTRY`)",
            "one line for each entry 0 to " + std::to_string(scan_limit - 1) + " that has a table-" + digits +
                " key whose first byte is not 0xFF and a table-" + name + " key with a name; at most " +
                std::to_string(repeat_table[e].count) + " lines"};
}

// Here the entry number is r itself, without the + 1 of the numbered lists.
element_values number_list_row(uint16_t e) {
    const string table = std::to_string(station_row_table::number_list_table);
    // Lines are listed only for records that hold digits.
    return {"entry number r; `" + table + " r -` digit string",
            "one line for each record r = 0 to " + std::to_string(repeat_table[e].count - 1) + " of table " + table +
                " that holds digits"};
}

// A station is listed only when its record in the code table is not 0xFFFF.
element_values station_code_row(uint16_t e) {
    using namespace station_row_table;
    const string table = std::to_string(code_table);
    return {call_number_cell + "; text \"" + text_of(code_label_text) + "\"; `" + table +
                " k -` element 0 + 1 in two digits",
            "one line for each station index k = 0 to " + std::to_string(repeat_table[e].count - 1) +
                " whose table-" + table + " record is not 0xFFFF"};
}

// The slots run from the element's repeat start to last_slot. Only slots holding a module of a
// named type print a line.
element_values module_row(uint16_t e) {
    using namespace port_row_table;
    return {"slot; name of the module type (`" + std::to_string(module_table) + " r -`)",
            "one line for each slot r = " + std::to_string(repeat_table[e].start) + " to " +
                std::to_string(last_slot) + " that holds a module of a named type, see [Slots, modules and "
                "ports](#slots-modules-and-ports)"};
}

// The single value of element 77 is a count of stations. The conditions of the count come from
// station_count_rule.
element_values station_count() {
    const station_count_reads &c = station_count_rule;
    // Holds the closing backtick of the record form. With 4 entries per station it gives " k
    // 0-3`".
    const string entries = " k 0-" + std::to_string(c.entries_per_station - 1) + "`";
    return {"number of stations k = 0 to " + std::to_string(c.stations_counted - 1) +
                " that have a device (`device`), are not one of the stations in `" + std::to_string(c.excluded_table) +
                " 0-" + std::to_string(c.excluded_records - 1) + " -`, and have a record `" +
                std::to_string(c.entry_tables[0]) + entries + " or `" + std::to_string(c.entry_tables[1]) + entries +
                " whose element 0 is not 0",
            "one line"};
}

// What the reference says of each kind of row handler: the values and lines of an
// element, and the names of the row index in its steps. One row per kind, in the order
// of the kinds: a handler added without its row here fails the build.
struct handler_row {
    // Equal to the row's position in handler_rows, as one_row_per_kind checks.
    row_kind kind;
    // Produces the values and lines of one element of this kind.
    element_values (*describe)(uint16_t element);
    // Used by kept_by_width to name the row index in the element's steps.
    row_names names;
};

// Indexed by the numeric value of row_kind, so the order of the rows must follow the order of the
// kinds.
constexpr handler_row handler_rows[] = {
    // kind                     description                                          index names
    {row_kind::station,         station_row,                                         {}},
    {row_kind::scan,            scan_row,                                            {}},
    {row_kind::number_list,     number_list_row,                                     {}},
    {row_kind::station_code,    station_code_row,                                    {}},
    {row_kind::trunk_port,      [](uint16_t e) { return trunk_row(e, false); },      trunk_names},
    {row_kind::trunk_module,    [](uint16_t e) { return trunk_row(e, true); },       trunk_names},
    {row_kind::slot_port,       slot_port_row,                                       {}},
    {row_kind::module,          module_row,                                          {}},
    {row_kind::numbered,        numbered_list_row,                                   {}},
    {row_kind::station_count,   [](uint16_t) { return station_count(); },            {}},
};
// Checked at compile time up to the last kind, station_count. A missing or misplaced row stops the
// build instead of describing the wrong handler.
static_assert(one_row_per_kind(handler_rows, row_kind::station_count),
              "every kind of row handler needs its row in handler_rows, in the order of the kinds");

// A plain index, valid only because the assertion above holds the rows in the order of the kinds.
const handler_row &handler_row_of(row_kind k) { return handler_rows[static_cast<std::size_t>(k)]; }

// Describes one element. Its value action selects step cells, a handler's description, or no
// values; the conditions that apply are then appended to the Lines cell.
element_values values_of(uint16_t e) {
    using namespace element_tables;
    const value_action &a = value_table[e];
    element_values v;
    switch (a.source) {
    // The element's step list gives its cells, and its repeat rule gives its lines.
    case value_source::steps: v = {join(cells_of(a.steps.s.data(), a.steps.n, row_names{}), "; "), repeats_of(e)}; break;
    case value_source::handler: v = handler_row_of(a.handler).describe(e); break;
    // Any other source shows no value; only the lines are described.
    default: v = {"", repeats_of(e)}; break;
    }
    // An element whose values depend on a feature flag says which record of table 577 sets it.
    if (a.flag != 0)
        v.lines += "; values only when feature flag " + std::to_string(a.flag) + " (table 577 record " +
                   std::to_string(a.flag) + ") is set";
    const caption_table::caption_entry c = caption_table::caption_lookup[e];
    // An element with neither a caption nor values prints empty lines, and this says so.
    if (c.kind == caption_table::caption_kind::none && v.values.empty()) v.lines += ", empty";
    if (c.kind == caption_table::caption_kind::row && caption_table::caption_rows[c.arg].flag != 0)
        v.lines += "; caption only when feature flag " + std::to_string(caption_table::caption_rows[c.arg].flag) +
                   " is set";
    return v;
}

// ---------------------------------------------------------------------------------------
// The document
// ---------------------------------------------------------------------------------------

bool in_short_plan(uint16_t e) {
    // A linear search of the short plan, done once per table row.
    for (uint16_t s : short_plan)
        if (s == e) return true;
    return false;
}

// The text ends with an open list, which kept_by_width completes before the sections follow.
const char intro[] = R"(# Report reference

<!-- Generated by tools/report_reference from the print library's tables; a test compares
     this file with what the program writes. After a change of the tables run
     `build/tools/report_reference -o docs/report-reference.md`. -->

This page says, for every line of the configuration report, where its caption and its
values come from: which table and record of the image file feed which column, what kind
of value each column shows, and what makes a line appear. It is meant next to
[image-format.md](image-format.md) when writing an image by hand.

## How to read it

The report prints its elements in a fixed order, the full plan; the short report
(`--short`) prints the elements marked *short* only. The sections below follow the full
plan. Each shows the caption lines as the report prints them in English, then one row per
element:

- **Caption**: the caption with its runs of spaces shortened to one.
- **Menu path**: each reference in brackets, such as `[1411]`, is a menu path of the
  administration application, not a table number: the labels of the menus from the top,
  one after the other (`[1411]` is menu 14, entry 11). The titles of those menus follow.
- **Values, left to right**: each value read from the image as `TABLE IDX1 IDX2`, the
  table and the two indexes of its record, as in `rec TABLE IDX1 IDX2` of an image file,
  followed by the kind of value it shows (see [Tables](#tables) for what each table shows
  exactly). `-` is no index. Index names: `r` the line of the element (0 for its first
  line; a numbered list prints r + 1), `k` the station index of a station row, `t` the
  trunk index (the logical port - 124), `e` an entry of a list, `j=a-b` one value for each
  j. A table shown as *presence only* has no value of its own: its record only has to
  exist.
- **Lines**: how many lines the element prints and what makes them appear: the feature
  flags (records 2 and 3 of table 577, set when element 0 of the record is not 0), the
  modules in the slots, the ports, the stations and the country code.

A record that the report would read but that the image does not hold shows no value: its
column stays blank, or shows the hyphens with which the line fills an empty column, and
the columns after it stay in their places under their captions; the line itself is
printed all the same. A value that its kind does not name (a code without a text) leaves
its column blank in the same way. A column is kept by its padding, or, where a value has
none of its own and another column follows it on the line, by the fixed width of the
value's kind, written as spaces when the value is missing:
)";

// The values that keep their column by the fixed width of their kind, as a list for the
// reference: element, value and width.
string kept_by_width() {
    // Pairs of (element, text) for every value that keeps its column by the width of its kind.
    std::vector<std::pair<uint16_t, string>> cells;
    // Visits every step layout that tables_read knows, with its element.
    tables_read::for_each_layout([&](uint16_t e, std::span<const step> s) {
        const element_tables::value_action &a = element_tables::value_table[e];
        // Handler elements name their row index as their handler does; step elements use the
        // default names.
        const row_names names =
            a.source == element_tables::value_source::handler ? handler_row_of(a.handler).names : row_names{};
        for_each_value(s, [&](const step &st, bool keeps) {
            // A value whose kind does not keep the column, or whose width is 0, is left out.
            const uint8_t width = keeps ? value_width(st.a, st.b, st.c) : 0;
            if (width != 0) cells.push_back({e, value_cell(st, names) + ", " + std::to_string(width) + " columns"});
        });
    });
    // The stable sort orders by element and keeps the values of each element in the order they
    // were visited.
    std::stable_sort(cells.begin(), cells.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    string list = "\n";
    for (const auto &[e, cell] : cells) list += "- element " + std::to_string(e) + ": " + cell + "\n";
    // Closes the intro's list and adds the paragraph on the check command.
    return list + "\n`kdsprint check IMAGE` names the records of an image that no report reads, and the values\n"
                  "it would not show as meant: control characters, and codes that have no text here.\n";
}

// Writes one subsection per section of the library: its title, the caption lines as printed, and
// one table row per element.
void write_sections(std::ostream &out) {
    out << "\n## Sections of the report\n";
    // The sections as the library numbers them, each with the elements of its plan entries.
    std::vector<std::vector<uint16_t>> sections(section_count);
    for (std::size_t i = 0; i < full_plan.size(); ++i) {
        std::vector<uint16_t> &section = sections[plan_sections[i] - 1];
        // Only an element that directly repeats its predecessor in the same section is dropped. An
        // element that comes back after another element is listed again.
        if (section.empty() || section.back() != full_plan[i]) section.push_back(full_plan[i]);
    }

    // Counts sections from 1, as section_title expects.
    unsigned number = 0;
    for (const std::vector<uint16_t> &section : sections) {
        uint8_t title_buf[max_section_title];
        // section_title returns the length of the title it wrote into the buffer. The increment
        // inside the call numbers this section.
        const string title(reinterpret_cast<const char *>(title_buf), section_title(english->rs, ++number, title_buf));
        std::vector<string> printed;
        for (uint16_t e : section) {
            // Empty caption lines, such as the one left after a final CR LF, are not printed.
            for (const string &l : caption_lines(e, 0))
                if (!l.empty()) printed.push_back(l);
            // The later caption follows the first for elements that have one, as the report prints
            // them on later repeats.
            if (has_later_caption(e))
                for (const string &l : caption_lines(e, 1))
                    if (!l.empty()) printed.push_back(l);
        }
        // A section whose title is empty gets a fixed heading in place of the title.
        out << "\n### " << number << ". " << (title.empty() ? "Lines without caption" : cell(title)) << "\n\n";
        // A section without any caption line gets no text block, only its table.
        if (!printed.empty()) {
            out << "```text\n";
            for (const string &l : printed) out << l << "\n";
            out << "```\n\n";
        }
        out << "| Element | Caption | Menu path | Values, left to right | Lines |\n";
        out << "|---|---|---|---|---|\n";
        for (uint16_t e : section) {
            // The caption lines are joined with " / " and the runs of spaces shortened, so that
            // one table cell holds them.
            string caption = collapse(join(caption_lines(e, 0), " / "));
            if (has_later_caption(e)) caption += " / then: " + collapse(join(caption_lines(e, 1), " / "));
            std::vector<string> paths;
            // References with no menu entry are dropped. The rest are stacked in the cell with
            // <br>.
            for (const auto &[text, anchor] : references_of(e)) {
                const string p = menu_path(text, anchor);
                if (!p.empty()) paths.push_back(p);
            }
            const element_values v = values_of(e);
            // Each cell goes through `cell`, so a '|' in a caption or value cannot split the row.
            out << "| " << e << (in_short_plan(e) ? " *short*" : "") << " | " << cell(caption) << " | "
                << cell(join(paths, "<br>")) << " | " << cell(v.values) << " | " << cell(v.lines) << " |\n";
        }
    }
}

// Lists the elements of the rows in the order of the rows; an element with two rows appears twice.
string elements_of(std::span<const port_row_table::element_row> rows) {
    std::vector<string> list;
    for (const port_row_table::element_row &r : rows) list.push_back(std::to_string(r.element));
    return join(list, ", ");
}

// Writes the paragraph on how port lists walk slots, then one table row for every module type that
// any of the port tables names.
void write_slots(std::ostream &out) {
    using namespace port_row_table;
    std::set<uint16_t> slot0_elements, slot_port_elements;
    // The slot-0 elements are the ones repeated by feature flag 3 (the feature_ports rule),
    // matching what trunk_row describes.
    for (uint16_t e : full_plan)
        if (repeat_table[e].rule == repeat_rule::feature_ports) slot0_elements.insert(e);
    // Every element that port_counts lists for any type is a slot-port element.
    for (const port_count_row &p : port_counts) slot_port_elements.insert(p.elements.begin(), p.elements.end());
    out << "\n## Slots, modules and ports\n\n"
           "The port lists walk the slots 1 to " << last_slot << " (slot 0 for elements " << list_of(slot0_elements)
        << ") and, in each, the ports of "
           "the module the slot holds: its type is element 0 of `rec " << module_table << " SLOT - w TYPE`. Ports are "
           "counted from 0 and printed from 1, as four digits: slot, then port. A slot without a module, or with a "
           "type that has no ports for the list, is passed over, and a port without its conversion (`phylog` or "
           "`relport`) ends the walk of its slot.\n\n"
           "- **Trunk ports** (elements " << elements_of(layouts::trunk_port_rows) << " and the trunk module rows): port p of a module is a trunk port when `phylog SLOT B C LOGICAL` gives it "
           "a logical port from " << first_trunk << " to " << last_trunk << "; t = LOGICAL - " << first_trunk
        << " is its trunk index.\n"
           "- **Trunk module rows** (elements " << elements_of(layouts::trunk_module_rows) << ") list a trunk port only on a module of the types " << list_of(trunk_module_types) << ".\n"
           "- **Slot ports** (elements " << list_of(slot_port_elements) << "): port p is listed when `relport SLOT p PHYS` gives it a "
           "physical port; element 182 shows the call number of the station whose logical port (0 to "
        << last_station_port << ") `phylog SLOT p 0 LOGICAL` gives.\n\n";
    // One row per module type, with columns for its name, its trunk ports, whether it is a trunk
    // module, and its slot ports.
    out << "| Module type | Name (element 292) | Trunk ports: ports, B C of `phylog` | Trunk module | Slot ports: "
           "elements, ports |\n|---|---|---|---|---|\n";
    // A std::set, so every type appears once and the rows come in ascending order of type.
    std::set<uint16_t> types;
    for (const module_name &m : module_names) types.insert(m.type);
    for (const port_plan &p : port_plans) types.insert(p.types.begin(), p.types.end());
    types.insert(std::begin(trunk_module_types), std::end(trunk_module_types));
    for (uint16_t type : types) {
        string name, trunk, slot_ports;
        // If several names list the same type, the last one wins.
        for (const module_name &m : module_names)
            if (m.type == type) name = text_of(m.text);
        // If several port plans list the type, the last one is shown.
        for (const port_plan &p : port_plans)
            for (uint16_t t : p.types)
                if (t == type) trunk = ports(p.ports) + ", B C = " + port_naming(p.split);
        bool trunk_module = false;
        for (uint16_t t : trunk_module_types) trunk_module = trunk_module || t == type;
        // Unlike the trunk column, every matching port-count row is kept, separated by "; ".
        for (const port_count_row &p : port_counts)
            for (uint16_t t : p.types)
                if (t == type) slot_ports += (slot_ports.empty() ? "" : "; ") + list_of(p.elements) + ": " + ports(p.ports);
        out << "| " << type << " | " << cell(name) << " | " << trunk << " | " << (trunk_module ? "yes" : "") << " | "
            << slot_ports << " |\n";
    }
}

// Collects what each feature flag switches, for each element, and which elements follow the
// country code. It then writes the list of conditions.
void write_conditions(std::ostream &out) {
    using namespace element_tables;
    // What each feature flag switches, by element.
    std::map<unsigned, std::map<uint16_t, std::vector<string>>> by_flag;
    // Elements whose lines follow the country code.
    std::set<uint16_t> country;
    // Both maps are ordered, so flags and, within a flag, elements come out in ascending order,
    // whatever their order in the plan.
    for (uint16_t e : full_plan) {
        const caption_table::caption_entry c = caption_table::caption_lookup[e];
        if (c.kind == caption_table::caption_kind::row && caption_table::caption_rows[c.arg].flag != 0)
            by_flag[caption_table::caption_rows[c.arg].flag][e].push_back("caption");
        if (value_table[e].flag != 0) by_flag[value_table[e].flag][e].push_back("values");
        // The feature_ports rule is listed under flag 3, the flag named in repeats_of.
        if (repeat_table[e].rule == repeat_rule::feature_ports) by_flag[3][e].push_back("20 lines");
        if (repeat_table[e].rule == repeat_rule::country) country.insert(e);
    }
    std::vector<string> country_tables;
    // Each value step of a country element adds one entry, so an element that reads two tables is
    // named twice.
    tables_read::for_each_value_step([&](uint16_t e, const step &st) {
        if (country.count(e) != 0) country_tables.push_back(std::to_string(e) + " (table " + std::to_string(st.a) + ")");
    });
    out << "\n## Conditions\n\n"
           "What makes lines appear besides the records a line shows:\n\n";
    for (const auto &[flag, elements] : by_flag) {
        std::vector<string> list;
        for (const auto &[e, what] : elements) list.push_back(std::to_string(e) + " (" + join(what, ", ") + ")");
        out << "- **Feature flag " << flag << "**, `rec 577 " << flag << " - w 1` (set when element 0 is not 0): "
            << "elements " << join(list, ", ") << ".\n";
    }
    out << "- **Country code**, `country N`: elements " << join(country_tables, " and ")
        << " show the record at index N of their table.\n"
           "- **Device types**, `device STATION TYPE`: only the station count of element 77 looks at them; a "
           "station without `device` is not counted. The terminal type column is table 171.\n"
           "- **Modules and ports**: see [Slots, modules and ports](#slots-modules-and-ports).\n"
           "- **Report language**, `rec 10 0 - w N`: see [image-format.md](image-format.md); without it the report is "
           "printed in German.\n";
}

// Writes one table row for every table the report reads: the forms of record read, what a record
// shows, its values, and the elements that show it.
void write_tables(std::ostream &out) {
    // For each table, the elements whose value steps read it, in ascending order.
    std::map<unsigned, std::set<uint16_t>> readers;
    tables_read::for_each_value_step([&](uint16_t e, const step &st) { readers[st.a].insert(e); });
    std::map<unsigned, string> uses;
    // If two direct reads name the same table, the later use replaces the earlier.
    for (const direct_read &d : direct_reads) uses[d.table] = d.use;

    out << "\n## Tables\n\n"
           "Every table the report reads: the form of its records that the report reads (`I` and `J` stand "
           "for indexes, `-` for none), what a record shows, and the elements that show it. Element k of a "
           "record is its k-th 16-bit element (`w`); a text choice names its values with the English texts. "
           "Records of other tables, and records of another form, are never read.\n\n";
    out << "| Table | Records | Shown as | Values | Elements |\n|---|---|---|---|---|\n";
    for (uint16_t t : tables_read::tables) {
        const kind_note *n = note_of(t);
        const bool used = uses.count(t) != 0;
        // Precedence of the Shown as text: the catalogue note, then the direct use, then presence
        // only. A table_notes entry below overrides all of them.
        string shown = n != nullptr ? n->what : used ? uses[t] : "nothing: only whether the record exists";
        for (const table_note &tn : table_notes)
            if (tn.table == t) shown = tn.what;
        string values = choices_of(t);
        // A table that has a rendering and is also read directly names both.
        if (n != nullptr && used) values += (values.empty() ? "" : "; ") + string("also read for the ") + uses[t];
        const string elements = readers.count(t) != 0 ? list_of(readers[t]) : "";
        std::vector<string> forms;
        // The two scan tables are read by key, so each of their forms is written as a key form
        // instead of record indexes.
        const bool keyed = t == station_row_table::scan_digits_table || t == station_row_table::scan_name_table;
        // forms_read gives a bit set. Each form name whose bit is set adds one form to the cell.
        for (const read_form_name &f : read_form_names)
            if ((tables_read::forms_read(t) & f.form) != 0)
                forms.push_back(keyed ? "`key " + std::to_string(t) + " ENTRY`"
                                      : "`rec " + std::to_string(t) + " " + f.indexes + "`");
        out << "| " << t << " | " << join(forms, "<br>") << " | " << cell(shown) << " | " << cell(values) << " | "
            << elements << " |\n";
    }
}

// The order of the parts fixes the document. kept_by_width must follow the intro at once, because
// it completes the intro's last sentence.
string reference() {
    std::ostringstream out;
    out << intro << kept_by_width();
    write_sections(out);
    write_conditions(out);
    write_slots(out);
    write_tables(out);
    return out.str();
}

}  // namespace

int main(int argc, char **argv) {
    // Lives until main returns, so `english` stays valid throughout reference().
    english_run run;
    english = &run;
    // The reference is generated before the arguments are looked at, including when they turn out
    // to be wrong.
    const string text = reference();
    if (argc == 1) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "-o") == 0) {
        // The temporary stream writes and closes within this statement. The exit status is 0
        // either way.
        std::ofstream(argv[2], std::ios::binary) << text;
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--check") == 0) {
        std::ifstream in(argv[2], std::ios::binary);
        const string committed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (committed == text) return 0;
        std::size_t line = 1;
        for (std::size_t i = 0; i < committed.size() && i < text.size() && committed[i] == text[i]; ++i)
            line += committed[i] == '\n';
        std::fprintf(stderr,
                     "%s differs from the generated reference from line %zu on; write it anew with "
                     "report_reference -o %s\n",
                     argv[2], line, argv[2]);
        return 1;
    }
    // Any other argument list is a usage error, with status 2 to tell it apart from a mismatch.
    std::fprintf(stderr, "usage: report_reference [-o FILE | --check FILE]\n");
    return 2;
}
