// The check of an image: records the report never reads, the report language, and what
// the records the report reads would show (value_findings.cpp).
#include "image_check.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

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

// "0 to 123 and 144 to 163"
std::string ranges_text(const std::vector<catalogue::index_range> &ranges) {
    std::string text;
    for (const catalogue::index_range &r : ranges) {
        if (!text.empty()) text.append(" and ");
        text.append(std::to_string(r.first));
        if (r.last != r.first) text.append(r.last == r.first + 1 ? ", " : " to ").append(std::to_string(r.last));
    }
    return text;
}

bool in_ranges(unsigned index, const std::vector<catalogue::index_range> &ranges) {
    for (const catalogue::index_range &r : ranges)
        if (index >= r.first && index <= r.last) return true;
    return false;
}

// A record at an index outside every range at which the report reads its table: no list
// of the report shows it. A record of the call numbers without an index is one at 65535,
// which no list shows either. Returns true when it is.
bool find_unvisited_index(const accs_statement &s, std::vector<check_finding> &out) {
    if (s.kind == ACCS_KEY) {
        const catalogue::index_range entries = catalogue::key_entries();
        if (s.first >= entries.first && s.first <= entries.last) return false;
        out.push_back({s.line, s.column,
                       "entry " + std::to_string(s.first) + " of table " + std::to_string(s.table) +
                           ", which no list of the report shows: it reads the entries " + ranges_text({entries}) +
                           " only"});
        return true;
    }
    const std::vector<catalogue::index_range> first = catalogue::index_ranges(s.table);
    const bool no_station = s.first == catalogue::no_index && s.table == catalogue::call_number_table;
    std::string which;
    std::vector<catalogue::index_range> ranges;
    if ((s.first != catalogue::no_index || no_station) && !first.empty() && !in_ranges(s.first, first)) {
        which = "indexes ";
        ranges = first;
    } else if (s.second != catalogue::no_index) {
        ranges = catalogue::second_index_ranges(s.table);
        if (ranges.empty() || in_ranges(s.second, ranges)) return false;
        which = "second indexes ";
    } else {
        return false;
    }
    const std::string t = std::to_string(s.table);
    out.push_back({s.line, s.column,
                   "record " + t + " " + index_text(s.first) + " " + index_text(s.second) +
                       ", which no list of the report shows: it reads table " + t + " only at " + which +
                       ranges_text(ranges)});
    return true;
}

// "B 0 to 3 with C 0, 1; B 4 with C 0": the ports as the conversion names them, the
// values of B that share their values of C together.
std::string port_names_text(const std::vector<catalogue::port_name> &names) {
    std::vector<std::pair<uint8_t, std::vector<uint16_t>>> by_b;
    for (const catalogue::port_name &n : names) {
        if (by_b.empty() || by_b.back().first != n.b) by_b.push_back({n.b, {}});
        by_b.back().second.push_back(n.c);
    }
    std::string text;
    for (std::size_t i = 0; i < by_b.size();) {
        std::vector<uint16_t> bs;
        std::size_t j = i;
        for (; j < by_b.size() && by_b[j].second == by_b[i].second; ++j) bs.push_back(by_b[j].first);
        if (!text.empty()) text.append("; ");
        text.append("B ").append(value_list(bs)).append(" with C ").append(value_list(by_b[i].second));
        i = j;
    }
    return text;
}

// A device, phylog or relport statement for a station or a port that the report never
// asks about.
void find_unasked_port(void *db, const accs_statement &s, std::vector<check_finding> &out) {
    if (s.kind == ACCS_DEVICE) {
        const catalogue::index_range stations = catalogue::device_stations();
        if (s.first >= stations.first && s.first <= stations.last) return;
        out.push_back({s.line, s.column,
                       "device of station " + std::to_string(s.first) +
                           ", which the report never asks: it asks the device of stations " +
                           ranges_text({stations}) + " only, for the station count"});
        return;
    }
    const bool logical = s.kind == ACCS_PHYLOG;
    const std::string port = logical ? "port B " + std::to_string(s.second) + " C " + std::to_string(s.third)
                                     : "port " + std::to_string(s.second);
    const std::string what = std::string(logical ? "logical" : "physical") + " port of slot " +
                             std::to_string(s.first) + " " + port;
    const catalogue::index_range slots = catalogue::port_slots();
    if (s.first < slots.first || s.first > slots.last) {
        out.push_back({s.line, s.column,
                       what + ", which the report never asks: it asks about the ports of slots " +
                           ranges_text({slots}) + " only"});
        return;
    }
    const uint16_t slot = static_cast<uint16_t>(s.first);
    const uint16_t type = catalogue::slot_module(db, slot);
    if (type == catalogue::no_module) {
        out.push_back({s.line, s.column,
                       what + ", which the report never asks: slot " + std::to_string(slot) +
                           " holds no module (rec " + std::to_string(catalogue::module_table) + " " +
                           std::to_string(slot) + " -)"});
        return;
    }
    std::string asked;
    if (logical) {
        const std::vector<catalogue::port_name> names = catalogue::logical_ports_asked(slot, type);
        for (const catalogue::port_name &n : names)
            if (n.b == s.second && n.c == s.third) return;
        asked = names.empty() ? "about none of its ports" : port_names_text(names);
    } else {
        const std::vector<uint16_t> ports = catalogue::relative_ports_asked(slot, type);
        if (std::find(ports.begin(), ports.end(), s.second) != ports.end()) return;
        asked = ports.empty() ? "about none of its ports" : (ports.size() == 1 ? "port " : "ports ") + value_list(ports);
    }
    out.push_back({s.line, s.column,
                   what + ", which the report never asks of the module of type " + std::to_string(type) +
                       " in that slot: it asks " + asked});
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
    if (errors.listed == 0) return said + "no reason given";
    const accs_load_error &first = errors.error[0];
    if (first.line != 0) said += "line " + std::to_string(first.line) + ", column " + std::to_string(first.column) + ": ";
    said += first.what;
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
    std::vector<accs_statement> statements(accs_image_statements(image, nullptr, 0));
    accs_image_statements(image, statements.data(), statements.size());
    void *db = const_cast<accs_image *>(image);

    std::vector<check_finding> found;
    find_language(db, statements, found);
    for (const accs_statement &s : statements) {
        if (s.kind == ACCS_DEVICE || s.kind == ACCS_PHYLOG || s.kind == ACCS_RELPORT) find_unasked_port(db, s, found);
        if (s.kind != ACCS_REC && s.kind != ACCS_KEY) continue;
        if (!catalogue::table_read(s.table)) {
            found.push_back({s.line, s.column, "record of table " + std::to_string(s.table) +
                                                   ", which the report never reads"});
            continue;
        }
        if ((s.kind == ACCS_REC && find_unread_form(s, found)) || find_unvisited_index(s, found)) continue;
        find_in_record(db, s, found);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const check_finding &a, const check_finding &b) { return a.line < b.line; });
    return found;
}

text_check check_image_text(std::string_view text) {
    text_check result{check_clean, {}, {}};
    accs_load_errors errors;
    accs_image *image = accs_parse_image_errors(text.data(), text.size(), &errors);
    if (image == nullptr) {
        result.status = check_not_loaded;
        result.errors = load_errors(errors);
        return result;
    }
    result.findings = check_image(image);
    accs_free_image(image);
    if (!result.findings.empty()) result.status = check_found;
    return result;
}

}  // namespace kds_cli
