// The catalogue questions of the tool's check, answered from the library's own tables and
// renderings.
#include "api/catalogue.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "api/call_lock.h"
#include "api/library_run.h"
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

namespace kds::catalogue {

static_assert(no_index == kds::no_index && record_bytes == kds::max_record_bytes && line_bytes == line_capacity);
static_assert(module_table == port_row_table::module_table && no_module == kds::no_module);
static_assert(language_table == language_table_number && language_record == kds::language_record &&
              language_count == kds::language_count);

namespace {

// The element the cursor of a record rendering stands on: element 0, which no rendering
// that looks at its element serves.
constexpr uint16_t no_element[] = {0};

// The lines of the elements that show each table: the repeats whose index picks the
// element of the record that table 512 shows. Made at compile time, so that the check
// walks no layout at run time and the layouts stay compile-time data.
constexpr std::array<uint16_t, tables_read::table_limit> make_lines_showing() {
    std::array<uint16_t, tables_read::table_limit> lines{};
    lines.fill(1);
    tables_read::for_each_value_step([&](uint16_t element, const step &st) {
        if (st.a < lines.size()) lines[st.a] = std::max(lines[st.a], repeat_table[element].count);
    });
    return lines;
}
constexpr auto lines_by_table = make_lines_showing();

uint16_t lines_showing(unsigned table) { return table < lines_by_table.size() ? lines_by_table[table] : 1; }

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
    known_values known{false, by_element, by_element ? lines_showing(table) : 1u, {}};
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
