// The check's findings in the values of records: the report language, control
// characters that a rendering would put on the report line, and coded values the report
// has no text for. Which values the report knows comes from the library's own tables.
#include "value_findings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "contracts/db_access.h"
#include "elements/port_row_table.h"
#include "elements/port_scans.h"
#include "elements/tables_read.h"
#include "formatters/enumerated_values.h"
#include "formatters/enumeration_table.h"
#include "formatters/record_element.h"
#include "formatters/renderings.h"
#include "run/repeat_counts.h"
#include "texts/texts.h"

namespace kds_cli {

namespace {

// The element the cursor of a record rendering stands on: element 0, which no rendering
// that looks at its element serves.
constexpr uint16_t no_element[] = {0};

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
    return s.kind == ACCS_REC && s.table == kds::language_table_number && s.first == kds::language_record &&
           s.second == kds::no_index;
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

// Renders record `bytes` of statement s as the report would, on an empty line. Returns
// the number of bytes on the line.
unsigned render_record(kds::run_state &rs, const accs_statement &s, kds::rendering render, const uint8_t *bytes) {
    rs.line_len = 0;
    render(rs, kds::table_read{static_cast<uint16_t>(s.table), static_cast<uint16_t>(s.first),
                               static_cast<uint16_t>(s.second), formatter_count(s), bytes});
    return rs.line_len;
}

unsigned count_on_line(const kds::run_state &rs, uint8_t byte) {
    return static_cast<unsigned>(std::count(rs.line_buf, rs.line_buf + rs.line_len, byte));
}

// Control characters that the rendering of the record puts on the report line, each
// only when a byte of the record shows as it (not a text of the report); the finding
// stands at the first such byte.
void find_controls(kds::run_state &rs, const accs_statement &s, kds::rendering render,
                   std::vector<check_finding> &out) {
    alignas(8) uint8_t record[kds::max_record_bytes] = {};
    std::memcpy(record, s.bytes, std::min(s.length, sizeof record));
    render_record(rs, s, render, record);
    std::array<unsigned, 256> on_line{};  // how often each control character is on the line
    for (unsigned i = 0; i < rs.line_len; ++i)
        if (is_control_byte(rs.line_buf[i])) ++on_line[rs.line_buf[i]];

    std::size_t first_place = s.length;
    std::vector<uint8_t> shown;
    for (unsigned byte = 0; byte < 256; ++byte) {
        if (on_line[byte] == 0) continue;
        const unsigned before = on_line[byte];
        for (std::size_t i = 0; i < s.length && i < sizeof record; ++i) {
            if (record[i] != byte) continue;
            record[i] = stand_in;
            render_record(rs, s, render, record);
            record[i] = static_cast<uint8_t>(byte);
            if (count_on_line(rs, static_cast<uint8_t>(byte)) < before) {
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

// The lines of the elements that show `table`: the repeats whose index picks the element
// of the record that table 512 shows.
constexpr uint16_t lines_showing(uint16_t table) {
    uint16_t lines = 1;
    kds::tables_read::for_each_value_step([&](uint16_t element, const kds::step &st) {
        if (st.a == table) lines = std::max(lines, kds::repeat_table[element].count);
    });
    return lines;
}

// The values of an enumeration that the report shows as they are meant: those with a
// text, those blank on purpose, and for table 24 the value that shows table 260.
std::vector<uint16_t> known_values(unsigned table, const kds::enumerated::enumeration &e) {
    std::vector<uint16_t> known;
    for (const kds::enumerated::value_text &v : e.texts) known.push_back(v.value);
    known.insert(known.end(), e.blank.begin(), e.blank.end());
    if (kds::rendering_of(static_cast<int>(table)) == kds::render_table_24) known.push_back(kds::value_showing_260);
    return known;
}

// Values of an enumeration that the report has no text for. A row that shows a text for
// every other value knows them all.
void find_unknown_codes(const accs_statement &s, std::vector<check_finding> &out) {
    const kds::enumerated::enumeration *e = kds::enumeration_of(s.table);
    if (e == nullptr || e->other.kind == kds::enumerated::other_kind::text) return;
    // Record 0 of table 10 is also the report language: a value that names no language is
    // find_language's finding.
    if (is_language_record(s) && s.length > 0 && s.bytes[0] >= kds::language_count) return;
    const bool by_repeat = kds::rendering_of(static_cast<int>(s.table)) == kds::render_repeat_element;
    const unsigned elements = by_repeat ? lines_showing(static_cast<uint16_t>(s.table)) : 1;
    const std::vector<uint16_t> known = known_values(s.table, *e);
    for (unsigned k = 0; k < elements && 2 * k + 1 < s.length; ++k) {
        const uint16_t v = kds::record_element(s.bytes, k);
        if (std::find(known.begin(), known.end(), v) != known.end()) continue;
        const std::string where = by_repeat ? " in element " + std::to_string(k) : "";
        out.push_back({s.line, column_of_byte(s, 2 * k),
                       "table " + std::to_string(s.table) + " value " + std::to_string(v) + where +
                           " has no text in the report, which shows it blank; the values it knows: " +
                           value_list(known)});
    }
}

// A module type that the report has no name for: the slot is left out of the module
// list and its ports out of the port lists. A slot without a module is no fault.
void find_unknown_module(const accs_statement &s, std::vector<check_finding> &out) {
    using kds::port_row_table::module_names;
    if (s.table != kds::port_row_table::module_table || s.length < 2) return;
    const uint16_t type = kds::record_element(s.bytes, 0);
    if (type == kds::no_module) return;
    std::vector<uint16_t> known;
    for (const kds::port_row_table::module_name &m : module_names) known.push_back(m.type);
    if (std::find(known.begin(), known.end(), type) != known.end()) return;
    out.push_back({s.line, column_of_byte(s, 0),
                   "table " + std::to_string(s.table) + " value " + std::to_string(type) +
                       " is no module type the report knows, which leaves out slot " + std::to_string(s.first) +
                       " and its ports; the values it knows: " + value_list(known)});
}

}  // namespace

void prepare_record_rendering(kds::run_state &rs) {
    rs = kds::run_state{};
    kds::bind_text_tables(rs);
    rs.cursor.position = no_element;
}

void find_language(const std::vector<accs_statement> &statements, std::vector<check_finding> &out) {
    // Read as the report reads it: a record of any read count but 0 names the language.
    alignas(8) uint8_t record[kds::max_record_bytes] = {};
    if (static_cast<uint16_t>(db_rddtb(kds::language_table_number, kds::language_record, kds::no_index, record)) == 0) {
        out.push_back({0, 0, "no report language (rec 10 0 -): the report is printed in German"});
        return;
    }
    if (record[0] < kds::language_count) return;
    for (const accs_statement &s : statements) {
        if (!is_language_record(s)) continue;
        out.push_back({s.line, column_of_byte(s, 0),
                       "report language " + std::to_string(record[0]) + " is none of the report's languages (0 to " +
                           std::to_string(kds::language_count - 1) + "): the report is printed in German"});
    }
}

void find_in_record(kds::run_state &rs, const accs_statement &s, std::vector<check_finding> &out) {
    if (formatter_count(s) != 0) {
        if (const kds::rendering render = kds::rendering_of(static_cast<int>(s.table))) find_controls(rs, s, render, out);
        find_unknown_codes(s, out);
    }
    if (static_cast<uint16_t>(s.value) != 0) find_unknown_module(s, out);
}

}  // namespace kds_cli
