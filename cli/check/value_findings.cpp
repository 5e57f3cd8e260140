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
// holds no such byte.
unsigned column_of_byte(const accs_statement &s, std::size_t offset) {
    return offset < s.length ? s.columns[offset] : s.column;
}

// Record 0 of table 10, whose byte 0 is the report language.
bool is_language_record(const accs_statement &s) {
    return s.kind == ACCS_REC && s.table == catalogue::language_table && s.first == catalogue::language_record &&
           s.second == catalogue::no_index;
}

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

}  // namespace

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
        if (catalogue::has_rendering(s.table)) find_controls(db, s, out);
        find_unknown_codes(s, out);
    }
    if (static_cast<uint16_t>(s.value) != 0) find_unknown_module(s, out);
}

}  // namespace kds_cli
