// The check's findings in the values of records: the report language, control
// characters that a rendering would put on the report line, and coded values the report
// has no text for. Which values the report knows, and how a record renders, the library
// answers from its own tables.
#include "value_findings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "api/catalogue.h"

namespace kds_cli {

namespace {

namespace catalogue = kds::catalogue;

// A control character of the report's character set: C0, DEL and C1.
constexpr bool is_control_byte(uint8_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// A printable byte put in place of a record byte, to see whether the line shows that byte.
constexpr uint8_t stand_in = 'A';

// The read count as the table value formatter takes it: its low 8 bits, 0 for a record
// it treats as missing.
uint8_t formatter_count(const accs_statement &s) { return static_cast<uint8_t>(s.value); }

// The column of byte `offset` of a record, or that of its statement when the record
// holds no such byte or the image kept no columns.
unsigned column_of_byte(const accs_statement &s, std::size_t offset) {
    return s.columns != nullptr && offset < s.length ? s.columns[offset] : s.column;
}

// Record 0 of table 10, whose byte 0 is the report language.
bool is_language_record(const accs_statement &s) {
    return s.kind == ACCS_REC && s.table == catalogue::language_table && s.first == catalogue::language_record &&
           s.second == catalogue::no_index;
}

// ---------------------------------------------------------------------------------
// Control characters

// Renders record `bytes` of statement s of image db as the report would, on an empty line.
catalogue::rendered_value render_record(void *db, const accs_statement &s, const uint8_t *bytes) {
    catalogue::rendered_value line{};
    catalogue::render_record(db, static_cast<uint16_t>(s.table), static_cast<uint16_t>(s.first),
                             static_cast<uint16_t>(s.second), formatter_count(s), bytes, line);
    return line;
}

unsigned count_on_line(const catalogue::rendered_value &line, uint8_t byte) {
    return static_cast<unsigned>(std::count(line.text, line.text + line.length, byte));
}

// Control characters that the rendering of the record puts on the report line, each
// only when a byte of the record shows as it (not a text of the report); the finding
// stands at the first such byte.
void find_controls(void *db, const accs_statement &s, std::vector<check_finding> &out) {
    alignas(8) uint8_t record[catalogue::record_bytes] = {};
    if (s.length > 0) std::memcpy(record, s.bytes, std::min(s.length, sizeof record));  // no bytes: no pointer
    const catalogue::rendered_value line = render_record(db, s, record);
    std::array<unsigned, 256> on_line{};  // how often each control character is on the line
    for (unsigned i = 0; i < line.length; ++i)
        if (is_control_byte(line.text[i])) ++on_line[line.text[i]];

    std::size_t first_place = s.length;
    std::vector<uint8_t> shown;
    for (unsigned byte = 0; byte < 256; ++byte) {
        if (on_line[byte] == 0) continue;
        const unsigned before = on_line[byte];
        for (std::size_t i = 0; i < s.length && i < sizeof record; ++i) {
            if (record[i] != byte) continue;
            record[i] = stand_in;
            const catalogue::rendered_value changed = render_record(db, s, record);
            record[i] = static_cast<uint8_t>(byte);
            if (count_on_line(changed, static_cast<uint8_t>(byte)) < before) {
                shown.push_back(static_cast<uint8_t>(byte));
                first_place = std::min(first_place, i);
                break;
            }
        }
    }
    if (shown.empty()) return;

    constexpr std::size_t listed = 8;
    std::string list;
    for (std::size_t i = 0; i < shown.size() && i < listed; ++i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", shown[i]);
        list += (i > 0 ? ", " : "") + std::string(hex);
    }
    if (shown.size() > listed) list += ", ...";
    out.push_back({s.line, column_of_byte(s, first_place),
                   std::string("a string holds the control character") + (shown.size() > 1 ? "s " : " ") + list +
                       ", which the report would print as it is"});
}

// ---------------------------------------------------------------------------------
// Coded values

// Values of an enumeration that the report has no text for. A row that shows a text for
// every other value knows them all.
void find_unknown_codes(const accs_statement &s, std::vector<check_finding> &out) {
    const catalogue::known_values known = catalogue::values_known(s.table);
    if (known.any_value) return;
    // Record 0 of table 10 is also the report language: a value that names no language is
    // find_language's finding.
    if (is_language_record(s) && s.length > 0 && s.bytes[0] >= catalogue::language_count) return;
    for (unsigned k = 0; k < known.elements && 2 * k + 1 < s.length; ++k) {
        const uint16_t v = catalogue::record_element(s.bytes, k);
        if (std::find(known.values.begin(), known.values.end(), v) != known.values.end()) continue;
        const std::string where = known.by_element ? " in element " + std::to_string(k) : "";
        out.push_back({s.line, column_of_byte(s, 2 * k),
                       "table " + std::to_string(s.table) + " value " + std::to_string(v) + where +
                           " has no text in the report, which shows it blank; the values it knows: " +
                           value_list(known.values)});
    }
}

// A module type that the report has no name for: the slot is left out of the module
// list and its ports out of the port lists. A slot without a module is no fault.
void find_unknown_module(const accs_statement &s, std::vector<check_finding> &out) {
    if (s.table != catalogue::module_table || s.length < 2) return;
    const uint16_t type = catalogue::record_element(s.bytes, 0);
    if (type == catalogue::no_module) return;
    const std::vector<uint16_t> known = catalogue::module_types();
    if (std::find(known.begin(), known.end(), type) != known.end()) return;
    out.push_back({s.line, column_of_byte(s, 0),
                   "table " + std::to_string(s.table) + " value " + std::to_string(type) +
                       " is no module type the report knows, which leaves out slot " + std::to_string(s.first) +
                       " and its ports; the values it knows: " + value_list(known)});
}

// ---------------------------------------------------------------------------------
// What the rendering prints

// The report's text between double quotes, its letters of ISO 8859-1 in UTF-8 as the
// report shows them on a screen: the check command writes every finding through the
// tool's rule for words of an image, which shows a control character (C1 among them) as
// a visible escape.
std::string quoted(const uint8_t *text, std::size_t length) {
    std::string q = "\"";
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] < 0x80) {
            q += static_cast<char>(text[i]);
        } else {
            q += static_cast<char>(0xC0 | text[i] >> 6);
            q += static_cast<char>(0x80 | (text[i] & 0x3F));
        }
    }
    return q + "\"";
}
std::string quoted(const catalogue::rendered_value &line) { return quoted(line.text, line.length); }

// The record's bytes in a zeroed record buffer, as the report reads them.
struct record_copy {
    alignas(8) uint8_t bytes[catalogue::record_bytes] = {};
    explicit record_copy(const accs_statement &s) {
        if (s.length > 0) std::memcpy(bytes, s.bytes, std::min(s.length, sizeof bytes));
    }
};

constexpr uint8_t text_end = 0xFF;

// A 0xFF in a text, which ends the text there although more of it follows: the finding
// stands at the byte, and says what the report prints.
void find_cut_text(void *db, const accs_statement &s, std::vector<check_finding> &out) {
    record_copy record(s);
    const std::size_t end = std::min(s.length, sizeof record.bytes);
    for (std::size_t i = 0; i < end; ++i) {
        if (record.bytes[i] != text_end) continue;
        const catalogue::rendered_value as_is = render_record(db, s, record.bytes);
        record.bytes[i] = stand_in;
        const catalogue::rendered_value whole = render_record(db, s, record.bytes);
        record.bytes[i] = text_end;
        // A 0xFF of a text ends it. The text goes on after it when the line without it shows
        // the stand-in followed by the next character of the record; a 0xFF that is no
        // text (the high byte of a word 0xFFFF, the key marker in front of a keyed name)
        // shows no such thing, and the search goes on after it.
        std::size_t next = i + 1;
        while (next < end && record.bytes[next] == 0) ++next;
        if (next == end || record.bytes[next] == text_end) continue;
        const uint8_t shown[2] = {stand_in, record.bytes[next]};
        if (std::search(whole.text, whole.text + whole.length, shown, shown + 2) == whole.text + whole.length)
            continue;
        out.push_back({s.line, column_of_byte(s, i),
                       "byte 0xFF ends the text here, before the rest of it: the report prints " + quoted(as_is)});
        return;
    }
}

// A read count larger than the record's bytes: the report reads the missing bytes as 0
// and prints them as NUL bytes.
void find_count_past_data(void *db, const accs_statement &s, std::vector<check_finding> &out) {
    record_copy record(s);
    const catalogue::rendered_value line = render_record(db, s, record.bytes);
    const uint8_t *nul = std::find(line.text, line.text + line.length, 0);
    if (nul == line.text + line.length || s.length >= sizeof record.bytes) return;
    // Only NUL bytes that come from past the record's bytes.
    std::memset(record.bytes + s.length, stand_in, sizeof record.bytes - s.length);
    if (count_on_line(render_record(db, s, record.bytes), 0) >= count_on_line(line, 0)) return;
    out.push_back({s.line, s.column,
                   "count " + std::to_string(formatter_count(s)) + " is larger than the record's " +
                       std::to_string(s.length) + " bytes: the report prints " +
                       quoted(line.text, static_cast<std::size_t>(nul - line.text)) + " and NUL bytes after it"});
}

// A text longer than its column where another column follows it on the line.
void find_long_text(void *db, const accs_statement &s, std::vector<check_finding> &out) {
    const unsigned width = catalogue::column_width(s.table);
    if (width == 0) return;
    record_copy record(s);
    catalogue::rendered_value line = render_record(db, s, record.bytes);
    while (line.length > 0 && line.text[line.length - 1] == ' ') --line.length;  // a padded text's spaces
    if (line.length <= width) return;
    out.push_back({s.line, s.column,
                   "the report prints " + quoted(line) + ", " + std::to_string(line.length) +
                       " characters in a column of " + std::to_string(width) +
                       ": it runs into the next column"});
}

// A number that the report cannot show as it is: more digits than its rendering has room
// for, or a value that it cuts to a byte. What a rendering shows for an unassigned value
// (a dash or nothing for 65535) is its own and no finding.
constexpr uint16_t unassigned = 0xFFFF;
void find_number_cut(void *db, const accs_statement &s, std::vector<check_finding> &out) {
    uint16_t plus = 0;
    if (s.length < 2 || !catalogue::shows_number(s.table, plus)) return;
    record_copy record(s);
    const catalogue::rendered_value line = render_record(db, s, record.bytes);
    uint32_t shown = 0;
    const bool number = catalogue::shown_number(line, shown);
    const uint16_t value = catalogue::record_element(s.bytes, 0);
    if (!number && value == unassigned) return;
    const uint32_t meant = uint32_t{value} + plus;
    if (number && shown == meant) return;
    std::string what = "table " + std::to_string(s.table) + " value " + std::to_string(meant - plus);
    if (plus != 0) what += " (shown as " + std::to_string(meant) + ")";
    out.push_back({s.line, column_of_byte(s, 0),
                   what + ", which the report cannot show in its column: it prints " + quoted(line)});
}

// A date or time with a part missing or a part that cannot be.
void find_date_time(void *db, const accs_statement &s, std::vector<check_finding> &out) {
    const catalogue::value_form form = catalogue::form_of(s.table);
    if (form == catalogue::value_form::other) return;
    const bool date = form == catalogue::value_form::date;
    const unsigned *elements = date ? catalogue::date_elements : catalogue::time_elements;
    static constexpr const char *date_parts[3] = {"day", "month", "year"};
    static constexpr const char *time_parts[3] = {"hours", "minutes", "seconds"};
    static constexpr unsigned date_low[3] = {1, 1, 0}, date_high[3] = {31, 12, 99};
    static constexpr unsigned time_low[3] = {0, 0, 0}, time_high[3] = {23, 59, 59};
    std::string wrong;
    unsigned column = s.column;
    for (unsigned p = 0; p < 3; ++p) {
        const std::string part = date ? date_parts[p] : time_parts[p];
        const std::size_t at = 2 * elements[p];
        if (at + 1 >= s.length) {
            if (!wrong.empty()) wrong.append(", ");
            wrong.append("no ").append(part);
            continue;
        }
        const unsigned v = catalogue::record_element(s.bytes, elements[p]);
        if (v >= (date ? date_low : time_low)[p] && v <= (date ? date_high : time_high)[p]) continue;
        if (wrong.empty()) column = column_of_byte(s, at);
        if (!wrong.empty()) wrong.append(", ");
        wrong.append(part).append(" ").append(std::to_string(v));
    }
    if (wrong.empty() && date) {
        // A day past the end of its month; the two-digit year counts from 2000, so that
        // every fourth year, 00 among them, has a 29 February.
        static constexpr unsigned month_days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const unsigned day = catalogue::record_element(s.bytes, elements[0]);
        const unsigned month = catalogue::record_element(s.bytes, elements[1]);
        const unsigned year = catalogue::record_element(s.bytes, elements[2]);
        const unsigned last = month == 2 && year % 4 != 0 ? 28 : month_days[month - 1];
        if (day > last) {
            column = column_of_byte(s, 2 * elements[0]);
            wrong = "day " + std::to_string(day) + ", which month " + std::to_string(month) + " of year " +
                    std::to_string(year) + " does not have";
        }
    }
    if (wrong.empty()) return;
    record_copy record(s);
    out.push_back({s.line, column,
                   std::string(date ? "a date" : "a time") + " with " + wrong + ": the report prints " +
                       quoted(render_record(db, s, record.bytes))});
}

// A flag value other than its two codes, which the report shows as one of them.
void find_two_codes(void *db, const accs_statement &s, std::vector<check_finding> &out) {
    uint16_t off = 0, on = 0;
    if (s.length < 2 || !catalogue::two_codes(s.table, off, on)) return;
    const uint16_t v = catalogue::record_element(s.bytes, 0);
    if (v == off || v == on) return;
    record_copy record(s);
    out.push_back({s.line, column_of_byte(s, 0),
                   "table " + std::to_string(s.table) + " value " + std::to_string(v) + " is neither of its codes " +
                       std::to_string(off) + " and " + std::to_string(on) + ": the report prints " +
                       quoted(render_record(db, s, record.bytes))});
}

}  // namespace

// "0, 2 to 26": sorted values, runs of three or more as a range.
std::string value_list(std::vector<uint16_t> values) {
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    std::string list;
    for (std::size_t i = 0; i < values.size();) {
        std::size_t j = i;
        while (j + 1 < values.size() && values[j + 1] == values[j] + 1) ++j;
        if (!list.empty()) list += ", ";
        list += std::to_string(values[i]);
        if (j >= i + 2) {
            list += " to " + std::to_string(values[j]);
        } else if (j == i + 1) {
            list += ", " + std::to_string(values[j]);
        }
        i = j + 1;
    }
    return list;
}

void find_language(void *db, const std::vector<accs_statement> &statements, std::vector<check_finding> &out) {
    uint8_t language = 0;
    if (!catalogue::report_language(db, language)) {
        out.push_back({0, 0, "no report language (rec 10 0 -): the report is printed in German"});
        return;
    }
    if (language < catalogue::language_count) return;
    for (const accs_statement &s : statements) {
        if (!is_language_record(s)) continue;
        out.push_back({s.line, column_of_byte(s, 0),
                       "report language " + std::to_string(language) + " is none of the report's languages (0 to " +
                           std::to_string(catalogue::language_count - 1) + "): the report is printed in German"});
    }
}

void find_in_record(void *db, const accs_statement &s, std::vector<check_finding> &out) {
    if (formatter_count(s) != 0) {
        if (catalogue::has_rendering(s.table)) {
            const std::size_t before = out.size();
            find_count_past_data(db, s, out);
            if (out.size() == before) find_controls(db, s, out);  // the NUL bytes past the data are that finding's
            find_cut_text(db, s, out);
            find_long_text(db, s, out);
            find_number_cut(db, s, out);
            find_date_time(db, s, out);
            find_two_codes(db, s, out);
        }
        find_unknown_codes(s, out);
    }
    if (static_cast<uint16_t>(s.value) != 0) find_unknown_module(s, out);
}

}  // namespace kds_cli
