// The catalogue questions of the tool's check, answered from the library's own tables and
// renderings.
#include "api/catalogue.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "api/call_lock.h"
#include "api/library_run.h"
#include "contracts/db_access.h"
#include "elements/indexes_read.h"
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

// The catalogue's public constants must equal the library's own, so a change on either side breaks
// the build rather than the check.
static_assert(no_index == kds::no_index && record_bytes == kds::max_record_bytes && line_bytes == line_capacity);
static_assert(module_table == port_row_table::module_table && no_module == kds::no_module);
static_assert(call_number_table == kds::call_number_table);
static_assert(date_elements[0] == kds::date_elements[0] && date_elements[1] == kds::date_elements[1] &&
              date_elements[2] == kds::date_elements[2] && time_elements[0] == kds::time_elements[0] &&
              time_elements[1] == kds::time_elements[1] && time_elements[2] == kds::time_elements[2]);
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
    // Every table starts at one line. Each value step naming a table below table_limit raises that
    // table to its element's repeat count when that count is larger. Trace: a table shown by
    // elements repeated 4 and 8 times gets 8.
    std::array<uint16_t, tables_read::table_limit> lines{};
    lines.fill(1);
    tables_read::for_each_value_step([&](uint16_t element, const step &st) {
        if (st.a < lines.size()) lines[st.a] = std::max(lines[st.a], repeat_table[element].count);
    });
    return lines;
}
constexpr auto lines_by_table = make_lines_showing();

// Tables beyond the array show on one line.
uint16_t lines_showing(unsigned table) { return table < lines_by_table.size() ? lines_by_table[table] : 1; }

}  // namespace

uint16_t record_element(const uint8_t *record, unsigned k) { return kds::record_element(record, k); }

bool table_read(unsigned table) { return tables_read::is_read(table); }

// True when the table's mask of read forms shares a bit with the form of this index pair.
bool form_read(unsigned table, unsigned first, unsigned second) {
    return (tables_read::forms_read(table) &
            read_form(static_cast<uint16_t>(first), static_cast<uint16_t>(second))) != 0;
}

// Gives the index names of each read form the table uses, in the order of read_form_names.
std::vector<std::string_view> forms_read(unsigned table) {
    std::vector<std::string_view> forms;
    for (const read_form_name &f : read_form_names)
        if ((tables_read::forms_read(table) & f.form) != 0) forms.push_back(f.indexes);
    return forms;
}

known_values values_known(unsigned table) {
    const enumerated::enumeration *e = enumeration_of(table);
    // Without an enumeration, or when other values show as text, the result has its first flag
    // set, one line and no values.
    if (e == nullptr || e->other.kind == enumerated::other_kind::text) return {true, false, 1, {}};
    const rendering render = rendering_of(static_cast<int>(table));
    const bool by_element = render == render_repeat_element;
    // Lines count only for the repeat-element rendering. The values are the enumeration's text
    // values, then its blank values, and for the table-24 rendering also value_showing_260.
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

bool two_codes(unsigned table, uint16_t &off, uint16_t &on) {
    const enumerated::enumeration *e = enumeration_of(table);
    if (e == nullptr) return false;
    // A table counts only when its enumeration is one of two_way_flags, compared by address. off
    // is the first text's value, so such an enumeration needs at least one text.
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

// Scans every layout for a value step of `table` followed by a pad step of at least 2 after which
// writes_more holds. The width is that pad minus one, taking the smallest over all such places,
// and 0 when there is none. Trace: pads 12 and 9 give 8.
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

namespace {

// Ranges in ascending order, those that overlap or meet joined.
std::vector<index_range> joined(std::vector<index_range> ranges) {
    // Trace: [4,6], [1,3], [8,9] sort to [1,3], [4,6], [8,9]. Since 4 is at most 3 + 1, the first
    // two join into [1,6], and [8,9] stays apart.
    std::sort(ranges.begin(), ranges.end(),
              [](const index_range &a, const index_range &b) { return a.first < b.first; });
    std::vector<index_range> out;
    for (const index_range &r : ranges) {
        if (!out.empty() && r.first <= out.back().last + 1u) {
            out.back().last = std::max(out.back().last, r.last);
        } else {
            out.push_back(r);
        }
    }
    return out;
}

// The ranges of the first (second = false) or second index of the reads of `table`;
// empty when one of them can be any index.
std::vector<index_range> ranges_read(unsigned table, bool second) {
    using indexes_read::index_span;
    std::vector<index_range> ranges;
    bool any = false;
    indexes_read::for_each_read([&](uint16_t t, index_span first, bool has_first, index_span other, bool has_other) {
        if (t != table || !(second ? has_other : has_first)) return;
        const index_span s = second ? other : first;
        // A single read over any_index outweighs all others, so the other spans gathered are
        // dropped.
        any = any || (s.first == indexes_read::any_index.first && s.last == indexes_read::any_index.last);
        ranges.push_back({s.first, s.last});
    });
    return any ? std::vector<index_range>{} : joined(std::move(ranges));
}

// The elements that ask the logical port of the ports of a slot: the trunk port and trunk
// module rows and the slot port row of the call numbers (element 182).
constexpr uint16_t call_number_port_element = 182;

// Adds to `ports` the ports p < count of `slot` that element e visits: its repeat index
// runs over slot_address x slot + p.
void add_visited(uint16_t e, uint16_t slot, unsigned count, std::vector<uint16_t> &ports) {
    const indexes_read::index_span r = indexes_read::repeats_of(e);
    for (unsigned p = 0; p < count; ++p) {
        // The repeat index of port p of `slot` is slot_address times slot plus p. p is kept, in
        // ascending order, when that index lies within the element's repeat span.
        const unsigned at = port_row_table::slot_address * slot + p;
        if (at >= r.first && at <= r.last) ports.push_back(static_cast<uint16_t>(p));
    }
}

std::vector<uint16_t> sorted_once(std::vector<uint16_t> v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

}  // namespace

// The ranges of every table read, worked out once.
struct table_ranges {
    // Indexed by table number; tables outside tables_read::tables keep an empty list.
    std::vector<std::vector<index_range>> first, second;
    table_ranges() : first(tables_read::table_limit), second(tables_read::table_limit) {
        for (uint16_t t : tables_read::tables) {
            first[t] = ranges_read(t, false);
            second[t] = ranges_read(t, true);
        }
    }
};
const table_ranges &all_ranges() {
    // Built on first use, and the language runs this initialisation once even with several
    // threads.
    static const table_ranges ranges;
    return ranges;
}

std::vector<index_range> index_ranges(unsigned table) {
    return table < tables_read::table_limit ? all_ranges().first[table] : std::vector<index_range>{};
}

std::vector<index_range> second_index_ranges(unsigned table) {
    return table < tables_read::table_limit ? all_ranges().second[table] : std::vector<index_range>{};
}

index_range key_entries() { return {0, static_cast<uint16_t>(station_row_table::scan_limit - 1)}; }

index_range device_stations() { return {0, static_cast<uint16_t>(station_count_rule.stations_counted - 1)}; }

// Takes the highest slot any trunk module row's repeat index reaches, found by dividing its last
// repeat by slot_address, but never less than last_slot.
index_range port_slots() {
    uint16_t last = 0;
    for (const port_row_table::element_row &r : port_row_table::layouts::trunk_module_rows)
        last = std::max<uint16_t>(last, indexes_read::repeats_of(r.element).last / port_row_table::slot_address);
    return {0, std::max(last, port_row_table::last_slot)};
}

std::vector<port_name> logical_ports_asked(uint16_t slot, uint16_t type) {
    std::vector<uint16_t> trunk_ports, station_ports;
    // Trunk ports are gathered only when the module type has a port plan, which is why the
    // port_plan_of dereference below always finds one.
    if (const port_row_table::port_plan *plan = port_row_table::port_plan_of(type)) {
        for (const port_row_table::element_row &r : port_row_table::layouts::trunk_port_rows)
            add_visited(r.element, slot, plan->ports, trunk_ports);
        for (const port_row_table::element_row &r : port_row_table::layouts::trunk_module_rows)
            add_visited(r.element, slot, plan->ports, trunk_ports);
    }
    add_visited(call_number_port_element, slot,
                port_row_table::slot_port_count(call_number_port_element, type), station_ports);
    std::vector<port_name> names;
    for (uint16_t p : sorted_once(trunk_ports)) {
        const port_row_table::port_name n = port_row_table::port_name_of(*port_row_table::port_plan_of(type), p);
        names.push_back({n.b, n.c});
    }
    // Station ports of element 182 take the port number as b and 0 as c. The sort by b then c and
    // the unique pass drop a name that both lists give.
    for (uint16_t p : sorted_once(station_ports)) names.push_back({static_cast<uint8_t>(p), 0});
    std::sort(names.begin(), names.end(),
              [](const port_name &a, const port_name &b) { return a.b != b.b ? a.b < b.b : a.c < b.c; });
    names.erase(std::unique(names.begin(), names.end(),
                            [](const port_name &a, const port_name &b) { return a.b == b.b && a.c == b.c; }),
                names.end());
    return names;
}

std::vector<uint16_t> relative_ports_asked(uint16_t slot, uint16_t type) {
    std::vector<uint16_t> ports;
    for (const port_row_table::port_count_row &c : port_row_table::port_counts)
        for (uint16_t e : c.elements) add_visited(e, slot, port_row_table::slot_port_count(e, type), ports);
    return sorted_once(ports);
}

uint16_t slot_module(void *db, uint16_t slot) {
    // Takes the call lock and selects `db` only for the read; a refused call answers no_module.
    call_scope scope;
    if (!scope.entered()) return no_module;
    set_db_ptr(db);
    const uint16_t type = module_type_of(slot);
    // The selection is cleared so the database library keeps no handle from this call.
    set_db_ptr(nullptr);
    return type;
}

bool has_rendering(unsigned table) { return rendering_of(static_cast<int>(table)) != nullptr; }

// Accepts spaces, at least one digit, then spaces, and nothing else; the number saturates at
// UINT32_MAX. Trace: "  42 " gives 42 and true, while "4 2" and an empty value give false.
bool shown_number(const rendered_value &value, uint32_t &number) {
    unsigned i = 0, digits = 0;
    uint64_t n = 0;
    while (i < value.length && value.text[i] == ' ') ++i;
    for (; i < value.length && value.text[i] >= '0' && value.text[i] <= '9'; ++i, ++digits)
        n = std::min<uint64_t>(n * 10 + (value.text[i] - '0'), UINT32_MAX);
    while (i < value.length && value.text[i] == ' ') ++i;
    number = static_cast<uint32_t>(n);
    return digits > 0 && i == value.length;
}

// Renders with element 0 at 0, 1 and 2, then with element 1 at 1. The table shows a number when
// the three show n, n+1 and n+2 and changing element 1 changes nothing. Trace: texts 5, 6, 7 give
// plus 5.
bool shows_number(unsigned table, uint16_t &plus) {
    if (!has_rendering(table)) return false;
    // The record with element 0 and element 1 as given, rendered with no image selected.
    auto render = [&](uint16_t first_element, uint16_t second_element, rendered_value &out) {
        alignas(8) uint8_t record[record_bytes] = {};
        // The elements are copied in the machine's byte order into a zeroed record whose other
        // bytes stay zero.
        std::memcpy(record, &first_element, sizeof first_element);
        std::memcpy(record + sizeof first_element, &second_element, sizeof second_element);
        return render_record(nullptr, static_cast<uint16_t>(table), no_index, no_index, 2, record, out);
    };
    rendered_value zero{}, one{}, two{}, other{};
    uint32_t at_zero = 0, at_one = 0, at_two = 0;
    // Each render_record call takes the call lock itself, so a refused lock makes this false as
    // well.
    if (!render(0, 0, zero) || !shown_number(zero, at_zero) || !render(1, 0, one) || !shown_number(one, at_one) ||
        !render(2, 0, two) || !shown_number(two, at_two) || !render(0, 1, other))
        return false;
    // The value shown plus a constant, and element 1 no part of it (an amount is).
    if (at_one != at_zero + 1 || at_two != at_zero + 2) return false;
    if (other.length != zero.length || std::memcmp(other.text, zero.text, zero.length) != 0) return false;
    plus = static_cast<uint16_t>(at_zero);
    return true;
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
    // A table with no rendering answers false before the lock is taken.
    const rendering render = rendering_of(table);
    if (render == nullptr) return false;
    call_scope scope;
    if (!scope.entered()) return false;
    // Each call starts from a fresh run state with text tables bound, the cursor on element 0 and
    // an empty line, so the value holds only this rendering.
    run_state &rs = fresh_run();
    set_db_ptr(db);
    bind_text_tables(rs);
    rs.cursor.position = no_element;
    rs.line_len = 0;
    render(rs, kds::table_read{table, first, second, count, record});
    set_db_ptr(nullptr);
    // The rendered line is copied out while the lock is still held; scope releases it on return.
    out.length = rs.line_len;
    std::memcpy(out.text, rs.line_buf, rs.line_len);
    return true;
}

}  // namespace kds::catalogue
