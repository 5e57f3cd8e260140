// The check command: the statements of an image that load but cannot be meant.
#include "check_command.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "accs_image.h"
#include "elements/tables_read.h"
#include "formatters/number_renderings.h"
#include "image_input.h"
#include "messages.h"

namespace kds_cli {

namespace {

constexpr int exit_clean = exit_ok;
constexpr int exit_findings = 1;
constexpr int exit_bad_image = exit_usage;

// Table 212 ends its strings at an element 0: a 0 written there is its end mark.
constexpr uint16_t zero_ended_table = 212;

// Control bytes that the strings of a table are meant to hold, as its rendering reads
// them: bytes below 10 shown as digits, and the end mark of table 212.
bool is_meant(unsigned table, unsigned byte) {
    for (uint16_t t : kds::digit_byte_string_tables)
        if (t == table && byte < 10) return true;
    return table == zero_ended_table && byte == 0;
}

// Lists the control bytes of a record's strings that its table does not give a meaning;
// returns true when there are any.
bool report_controls(const char *path, const accs_statement &s) {
    char list[256];
    int used = 0;
    unsigned found = 0;
    for (unsigned byte = 0; byte < 256; ++byte) {
        if ((s.string_controls[byte / 8] >> (byte % 8) & 1u) == 0 || is_meant(s.table, byte)) continue;
        if (++found <= 8)
            used += std::snprintf(list + used, sizeof list - used, "%s0x%02X", found > 1 ? ", " : "", byte);
    }
    if (found == 0) return false;
    std::printf("%s:%u: a string holds the control character%s %s%s, which the report would print as it is\n",
                path, s.line, found > 1 ? "s" : "", list, found > 8 ? ", ..." : "");
    return true;
}

std::string index_text(unsigned index) { return index == 0xFFFF ? "-" : std::to_string(index); }

// A record of a table that is read, but never in the form of this record: with an index
// where the table is read without, or the other way round.
bool report_form(const char *path, const accs_statement &s) {
    const uint8_t forms = kds::tables_read::forms_read(s.table);
    if ((forms & kds::read_form(static_cast<uint16_t>(s.first), static_cast<uint16_t>(s.second))) != 0) return false;
    const std::string t = std::to_string(s.table);
    std::string read_as;
    for (const kds::read_form_name &f : kds::read_form_names)
        if ((forms & f.form) != 0) read_as += (read_as.empty() ? "rec " : " or rec ") + t + " " + f.indexes;
    std::printf("%s:%u: record %s %s %s, which the report never reads: it reads table %s only as %s\n", path, s.line,
                t.c_str(), index_text(s.first).c_str(), index_text(s.second).c_str(), t.c_str(), read_as.c_str());
    return true;
}

// Checks one loaded image; returns true when it has findings.
bool check_image(const char *path, const accs_image *image) {
    std::vector<accs_statement> statements(accs_image_statements(image, nullptr, 0));
    accs_image_statements(image, statements.data(), statements.size());
    bool findings = false;
    for (const accs_statement &s : statements) {
        if (s.kind != ACCS_REC && s.kind != ACCS_KEY) continue;
        if (!kds::tables_read::is_read(s.table)) {
            std::printf("%s:%u: record of table %u, which the report never reads\n", path, s.line, s.table);
            findings = true;
        } else if (s.kind == ACCS_REC) {
            findings = report_form(path, s) || findings;
        }
        findings = report_controls(path, s) || findings;
    }
    return findings;
}

}  // namespace

int run_check(const command_line &line) {
    int status = exit_clean;
    for (const char *operand : line.operands) {
        loaded_image image;
        if (!load_image(operand, image)) {
            status = exit_bad_image;
            continue;
        }
        if (check_image(operand_label(operand), image.image) && status == exit_clean) status = exit_findings;
    }
    std::fflush(stdout);
    return status;
}

}  // namespace kds_cli
