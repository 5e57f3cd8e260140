// The check of an image: records the report never reads, the report language, and what
// the records the report reads would show (value_findings.cpp).
#include "image_check.h"

#include <algorithm>
#include <cstdint>

#include "api/catalogue.h"
#include "value_findings.h"

namespace kds_cli {

namespace {

namespace catalogue = kds::catalogue;

std::string index_text(unsigned index) { return index == catalogue::no_index ? "-" : std::to_string(index); }

// A record of a table that is read, but never in the form of this record: with an index
// where the table is read without, or the other way round. Returns true when it is.
bool find_unread_form(const accs_statement &s, std::vector<check_finding> &out) {
    if (catalogue::form_read(s.table, s.first, s.second)) return false;
    const std::string t = std::to_string(s.table);
    std::string read_as;
    for (std::string_view indexes : catalogue::forms_read(s.table))
        read_as += (read_as.empty() ? "rec " : " or rec ") + t + " " + std::string(indexes);
    out.push_back({s.line, s.column,
                   "record " + t + " " + index_text(s.first) + " " + index_text(s.second) +
                       ", which the report never reads: it reads table " + t + " only as " + read_as});
    return true;
}

// A record at a first index outside every range at which the report reads its table:
// no list of the report shows it. Returns true when it is.
bool find_unvisited_index(const accs_statement &s, std::vector<check_finding> &out) {
    if (s.first == catalogue::no_index) return false;
    const std::vector<catalogue::index_range> ranges = catalogue::index_ranges(s.table);
    if (ranges.empty()) return false;
    std::string read_at;
    for (const catalogue::index_range &r : ranges) {
        if (s.first >= r.first && s.first <= r.last) return false;
        if (!read_at.empty()) read_at.append(" and ");
        read_at.append(std::to_string(r.first)).append(" to ").append(std::to_string(r.last));
    }
    out.push_back({s.line, s.column,
                   "record " + std::to_string(s.table) + " " + index_text(s.first) + " " + index_text(s.second) +
                       ", which no list of the report shows: it reads table " + std::to_string(s.table) +
                       " only at indexes " + read_at});
    return true;
}

}  // namespace

std::string finding_text(const char *name, const check_finding &f) {
    if (f.line == 0) return std::string(name) + ": " + f.what;
    return std::string(name) + ":" + std::to_string(f.line) + ":" + std::to_string(f.column) + ": " + f.what;
}

std::vector<check_finding> check_image(const accs_image *image) {
    std::vector<accs_statement> statements(accs_image_statements(image, nullptr, 0));
    accs_image_statements(image, statements.data(), statements.size());
    void *db = const_cast<accs_image *>(image);

    std::vector<check_finding> found;
    find_language(db, statements, found);
    for (const accs_statement &s : statements) {
        if (s.kind != ACCS_REC && s.kind != ACCS_KEY) continue;
        if (!catalogue::table_read(s.table)) {
            found.push_back({s.line, s.column, "record of table " + std::to_string(s.table) +
                                                   ", which the report never reads"});
            continue;
        }
        if (s.kind == ACCS_REC && (find_unread_form(s, found) || find_unvisited_index(s, found))) continue;
        find_in_record(db, s, found);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const check_finding &a, const check_finding &b) { return a.line < b.line; });
    return found;
}

text_check check_image_text(std::string_view text, const char *name) {
    text_check result{check_clean, {}, {}};
    char err[512] = "";
    accs_image *image = accs_parse_image(text.data(), text.size(), name, err, sizeof err);
    if (image == nullptr) {
        result.status = check_not_loaded;
        result.load_error = err;
        return result;
    }
    result.findings = check_image(image);
    accs_free_image(image);
    if (!result.findings.empty()) result.status = check_found;
    return result;
}

}  // namespace kds_cli
