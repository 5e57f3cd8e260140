// The check of an image: records the report never reads, the report language, and what
// the records the report reads would show (value_findings.cpp).
#include "image_check.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "api/catalogue.h"
#include "value_findings.h"

namespace kds_cli {

namespace {

namespace catalogue = kds::catalogue;

// Shows an absent index (catalogue::no_index) as "-", so a record with one index prints as "record
// T 3 -".
std::string index_text(unsigned index) { return index == catalogue::no_index ? "-" : std::to_string(index); }

// A record of a table that is read, but never in the form of this record: with an index
// where the table is read without, or the other way round. Returns true when it is.
bool find_unread_form(const accs_statement &s, std::vector<check_finding> &out) {
    // A record whose form the report reads yields no finding; the others list every form the
    // report reads, e.g. "rec 5 1 - or rec 5 1 2".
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

}  // namespace

std::string finding_text(const char *name, const check_finding &f, severity s) {
    std::string text = name;
    if (f.line != 0) {
        text += ':';
        text += std::to_string(f.line);
        text += ':';
        text += std::to_string(f.column);
    }
    text += s == severity::error ? ": error: " : ": warning: ";
    text += f.what;
    return text;
}

std::string more_errors_text(std::size_t more) {
    return "and " + std::to_string(more) + (more == 1 ? " more error" : " more errors");
}

std::string load_failure_line(const accs_load_errors &errors) {
    std::string said = "image does not load: ";
    // An empty list still yields a line, so textconv always has a reason to show.
    if (errors.listed == 0) return said + "no reason given";
    const accs_load_error &first = errors.error[0];
    if (first.line != 0) said += "line " + std::to_string(first.line) + ", column " + std::to_string(first.column) + ": ";
    said += first.what;
    // The loader lists some errors and counts the rest; with 3 listed and 2 more, the first is
    // named and "; and 4 more errors" follows.
    const std::size_t count = errors.listed + errors.more;
    if (count > 1) said += "; " + more_errors_text(count - 1);
    return said;
}

std::vector<check_finding> load_errors(const accs_load_errors &errors) {
    std::vector<check_finding> listed;
    for (std::size_t i = 0; i < errors.listed; ++i)
        listed.push_back({errors.error[i].line, errors.error[i].column, errors.error[i].what});
    if (errors.more > 0) listed.push_back({0, 0, more_errors_text(errors.more)});
    return listed;
}

std::vector<check_finding> check_image(const accs_image *image) {
    // The first call only sizes the list; the second fills it.
    std::vector<accs_statement> statements(accs_image_statements(image, nullptr, 0));
    accs_image_statements(image, statements.data(), statements.size());
    // The image itself serves as the untyped handle that the value checks pass to the catalogue.
    void *db = const_cast<accs_image *>(image);

    std::vector<check_finding> found;
    // The language is checked once for the whole image, before the per-record checks.
    find_language(db, statements, found);
    for (const accs_statement &s : statements) {
        if (s.kind != ACCS_REC && s.kind != ACCS_KEY) continue;
        // A table the report never reads gets this one finding, and its values are not checked
        // further.
        if (!catalogue::table_read(s.table)) {
            found.push_back({s.line, s.column, "record of table " + std::to_string(s.table) +
                                                   ", which the report never reads"});
            continue;
        }
        // A record in a form the report never reads is not checked for what it would show.
        if (s.kind == ACCS_REC && find_unread_form(s, found)) continue;
        find_in_record(db, s, found);
    }
    // A stable sort keeps line-0 findings first and leaves the findings of one line in the order
    // they were found.
    std::stable_sort(found.begin(), found.end(),
                     [](const check_finding &a, const check_finding &b) { return a.line < b.line; });
    return found;
}

text_check check_image_text(std::string_view text) {
    text_check result{check_clean, {}, {}};
    accs_load_errors errors;
    accs_image *image = accs_parse_image_errors(text.data(), text.size(), &errors);
    // An image that fails to load reports its loader's errors, not findings.
    if (image == nullptr) {
        result.status = check_not_loaded;
        result.errors = load_errors(errors);
        return result;
    }
    result.findings = check_image(image);
    // The findings are built before the image is freed, so none of them depends on the image's
    // memory.
    accs_free_image(image);
    if (!result.findings.empty()) result.status = check_found;
    return result;
}

}  // namespace kds_cli
