// The catalogue questions of the tool's check, answered from the library's own tables and
// renderings.
#include "api/catalogue.h"

#include <algorithm>
#include <cstring>

#include "api/call_lock.h"
#include "api/library_run.h"
#include "contracts/db_access.h"
#include "elements/port_row_table.h"
#include "elements/port_scans.h"
#include "elements/station_row_table.h"
#include "elements/tables_read.h"
#include "formatters/composite_renderings.h"
#include "formatters/enumerated_values.h"
#include "formatters/enumeration_table.h"
#include "formatters/record_element.h"
#include "formatters/renderings.h"
#include "run/repeat_counts.h"
#include "texts/texts.h"

namespace kds::catalogue {

static_assert(no_index == kds::no_index && record_bytes == kds::max_record_bytes && line_bytes == line_capacity);
static_assert(module_table == port_row_table::module_table && no_module == kds::no_module);
static_assert(date_elements[0] == kds::date_elements[0] && date_elements[1] == kds::date_elements[1] &&
              date_elements[2] == kds::date_elements[2] && time_elements[0] == kds::time_elements[0] &&
              time_elements[1] == kds::time_elements[1] && time_elements[2] == kds::time_elements[2]);
static_assert(language_table == language_table_number && language_record == kds::language_record &&
              language_count == kds::language_count);

namespace {

// The element the cursor of a record rendering stands on: element 0, which no rendering
// that looks at its element serves.
constexpr uint16_t no_element[] = {0};

// The lines of the elements that show `table`: the repeats whose index picks the element
// of the record that table 512 shows.
constexpr uint16_t lines_showing(uint16_t table) {
    uint16_t lines = 1;
    tables_read::for_each_value_step([&](uint16_t element, const step &st) {
        if (st.a == table) lines = std::max(lines, repeat_table[element].count);
    });
    return lines;
}

}  // namespace

uint16_t record_element(const uint8_t *record, unsigned k) { return kds::record_element(record, k); }

bool table_read(unsigned table) { return tables_read::is_read(table); }

bool form_read(unsigned table, unsigned first, unsigned second) {
    return (tables_read::forms_read(table) &
            read_form(static_cast<uint16_t>(first), static_cast<uint16_t>(second))) != 0;
}

std::vector<std::string_view> forms_read(unsigned table) {
    std::vector<std::string_view> forms;
    for (const read_form_name &f : read_form_names)
        if ((tables_read::forms_read(table) & f.form) != 0) forms.push_back(f.indexes);
    return forms;
}

known_values values_known(unsigned table) {
    const enumerated::enumeration *e = enumeration_of(table);
    if (e == nullptr || e->other.kind == enumerated::other_kind::text) return {true, false, 1, {}};
    const rendering render = rendering_of(static_cast<int>(table));
    const bool by_element = render == render_repeat_element;
    known_values known{false, by_element, by_element ? lines_showing(static_cast<uint16_t>(table)) : 1u, {}};
    for (const enumerated::value_text &v : e->texts) known.values.push_back(v.value);
    known.values.insert(known.values.end(), e->blank.begin(), e->blank.end());
    if (render == render_table_24) known.values.push_back(value_showing_260);
    return known;
}

std::vector<uint16_t> module_types() {
    std::vector<uint16_t> types;
    for (const port_row_table::module_name &m : port_row_table::module_names) types.push_back(m.type);
    return types;
}

bool two_codes(unsigned table, uint16_t &off, uint16_t &on) {
    const enumerated::enumeration *e = enumeration_of(table);
    if (e == nullptr) return false;
    for (const enumerated::enumeration &flag : enumerated::two_way_flags) {
        if (e != &flag) continue;
        off = e->texts.begin()->value;
        on = enumerated::flag_set_code;
        return true;
    }
    return false;
}

value_form form_of(unsigned table) {
    const rendering render = rendering_of(static_cast<int>(table));
    if (render == render_date) return value_form::date;
    if (render == render_time) return value_form::time;
    return value_form::other;
}

unsigned column_width(unsigned table) {
    unsigned width = 0;
    tables_read::for_each_layout([&](uint16_t, std::span<const step> s) {
        for (std::size_t i = 0; i + 1 < s.size(); ++i) {
            if (s[i].kind != step_kind::value || s[i].a != table || s[i + 1].kind != step_kind::pad) continue;
            if (!writes_more(s, i + 2, false) || s[i + 1].a < 2) continue;
            const unsigned w = s[i + 1].a - 1u;
            width = width == 0 ? w : std::min(width, w);
        }
    });
    return width;
}

std::vector<index_range> index_ranges(unsigned table) {
    // Indexed reads of the table by the station rows, and by everything that reads it.
    unsigned station_reads = 0, indexed_reads = 0;
    std::vector<index_range> ranges;
    auto add = [&](uint16_t element) {
        const repeat_entry &g = repeat_table[element];
        const uint16_t first = station_row_table::is_high_index_element(element)
                                   ? station_row_table::first_high_index
                                   : g.start;
        ranges.push_back({first, static_cast<uint16_t>(first + g.count - 1)});
    };
    for (const station_row_table::station_layout &l : station_row_table::station_layouts)
        for (uint16_t e : l.elements) {
            const bool call_number = table == call_number_table;
            unsigned reads = 0;
            for_each_value(std::span<const step>(l.cells), [&](const step &st, bool) { reads += st.a == table; });
            station_reads += reads;
            if (reads > 0 || call_number) add(e);
        }
    tables_read::for_each_value_step([&](uint16_t, const step &st) {
        if (st.a == table && st.b != idx_none) ++indexed_reads;
    });
    for (const direct_read &d : direct_reads)
        if (d.table == table && d.table != call_number_table && (d.forms & ~read_without_index) != 0) ++indexed_reads;
    if (ranges.empty() || (table != call_number_table && indexed_reads > station_reads)) return {};
    std::sort(ranges.begin(), ranges.end(),
              [](const index_range &a, const index_range &b) { return a.first < b.first; });
    std::vector<index_range> merged;
    for (const index_range &r : ranges) {
        if (!merged.empty() && r.first <= merged.back().last + 1u) {
            merged.back().last = std::max(merged.back().last, r.last);
        } else {
            merged.push_back(r);
        }
    }
    return merged;
}

bool has_rendering(unsigned table) { return rendering_of(static_cast<int>(table)) != nullptr; }

unsigned rendering_width(unsigned table, unsigned first, unsigned second) {
    const width_rule width = width_rule_of(static_cast<int>(table));
    return width != nullptr ? width(static_cast<uint16_t>(table), static_cast<uint16_t>(first),
                                    static_cast<uint16_t>(second))
                            : 0;
}

bool report_language(void *db, uint8_t &language) {
    call_scope scope;
    if (!scope.entered()) return false;
    set_db_ptr(db);
    // Read as the report reads it: a record of any read count but 0 names the language.
    alignas(8) uint8_t record[max_record_bytes] = {};
    const bool found = static_cast<uint16_t>(db_rddtb(language_table_number, kds::language_record, kds::no_index,
                                                      record)) != 0;
    set_db_ptr(nullptr);
    language = record[0];
    return found;
}

bool render_record(void *db, uint16_t table, uint16_t first, uint16_t second, uint8_t count,
                   const uint8_t *record, rendered_value &out) {
    const rendering render = rendering_of(table);
    if (render == nullptr) return false;
    call_scope scope;
    if (!scope.entered()) return false;
    run_state &rs = fresh_run();
    set_db_ptr(db);
    bind_text_tables(rs);
    rs.cursor.position = no_element;
    rs.line_len = 0;
    render(rs, kds::table_read{table, first, second, count, record});
    set_db_ptr(nullptr);
    out.length = rs.line_len;
    std::memcpy(out.text, rs.line_buf, rs.line_len);
    return true;
}

}  // namespace kds::catalogue
