// Enumerated values: the interpreter of the enumeration tables, and the two tables whose
// value is not simply element 0 of their record (24 and 512).
#include "formatters/enumerated_values.h"

#include <array>
#include <span>

#include "formatters/enumeration_table.h"
#include "formatters/record_element.h"
#include "formatters/table_places.h"
#include "formatters/table_value.h"
#include "output/line_buffer.h"
#include "texts/texts.h"

namespace kds {

namespace {

using enumerated::enumeration;

// The three enumeration tables, in catalogue order.
constexpr std::span<const enumeration> enumeration_tables[] = {
    enumerated::two_way_flags,
    enumerated::two_value_tables,
    enumerated::single_tables,
};

constexpr std::size_t table_slots = last_rendered_table + 1;

// The place of each table number's enumeration row (none for tables that are not
// enumerations).
static_assert(places_fit(enumeration_tables));
constexpr auto row_places = make_table_places<table_slots>(enumeration_tables);

// The enumeration rows and the catalogue list name the same tables: every table of
// the catalogue has exactly one row, every row serves only tables of the catalogue,
// and 24 and 512 go to their own renderings.
constexpr bool rows_match_catalogue() {
    std::array<uint8_t, table_slots> rows{};
    for (std::span<const enumeration> table : enumeration_tables)
        for (const enumeration &e : table)
            for (uint16_t t : e.tables) {
                if (t >= table_slots) return false;
                ++rows[t];
            }
    std::array<bool, table_slots> listed{};
    for (const rendering_group &g : enumerated_value_renderings)
        for (uint16_t t : g.tables) {
            if (t >= table_slots || rows[t] != 1) return false;
            const rendering expected = t == 24    ? render_table_24
                                       : t == 512 ? render_repeat_element
                                                  : render_enumeration;
            if (g.render != expected) return false;
            listed[t] = true;
        }
    for (std::size_t t = 0; t < table_slots; ++t)
        if (rows[t] != 0 && !listed[t]) return false;
    return true;
}
static_assert(rows_match_catalogue());

// Every row knows at least one value and writes padded texts at most a line wide.
constexpr bool rows_well_formed() {
    for (std::span<const enumeration> table : enumeration_tables)
        for (const enumeration &e : table)
            if (e.tables.size() == 0 || e.texts.size() == 0 || e.form.width > line_width) return false;
    return true;
}
static_assert(rows_well_formed());

// Write text `number` in the row's form. Returns the characters appended.
uint8_t put_in_form(run_state &rs, enumerated::text_form form, uint16_t number) {
    if (form.width == 0) return put_text(rs, number);
    const uint16_t before = rs.line_len;
    put_text_padded(rs, number, form.width);
    return static_cast<uint8_t>(rs.line_len - before);
}

// The formatter's result of one kind.
uint8_t result_of(enumerated::result_kind kind, const enumerated::result_rule &rule, uint8_t printed, uint8_t count) {
    switch (kind) {
        case enumerated::result_kind::printed: return printed;
        case enumerated::result_kind::count: return count;
        case enumerated::result_kind::zero: return 0;
        case enumerated::result_kind::constant: return rule.constant;
    }
    return count;
}

// Show `value` by row e: the text of the first matching value, otherwise what the row
// says for other values. Returns the row's result.
uint8_t show_value(run_state &rs, const enumeration &e, uint16_t value, uint8_t count) {
    for (const enumerated::value_text &vt : e.texts)
        if (vt.value == value) return result_of(e.result.matched, e.result, put_in_form(rs, e.form, vt.text), count);

    uint8_t printed = 0;
    switch (e.other.kind) {
        case enumerated::other_kind::nothing: break;
        case enumerated::other_kind::text: printed = put_in_form(rs, e.form, e.other.n); break;
        case enumerated::other_kind::spaces: {
            const uint16_t before = rs.line_len;
            put_spaces(rs, static_cast<uint8_t>(e.other.n));
            printed = static_cast<uint8_t>(rs.line_len - before);
            break;
        }
    }
    return result_of(e.result.other, e.result, printed, count);
}

}  // namespace

const enumerated::enumeration *enumeration_of(unsigned table) {
    return table < table_slots ? row_at(enumeration_tables, row_places[table]) : nullptr;
}

uint8_t render_enumeration(run_state &rs, const table_read &read) {
    return show_value(rs, *enumeration_of(read.table), record_element(read.record, 0), read.count);
}

uint8_t enumeration_width(uint16_t table, uint16_t, uint16_t) {
    const enumeration *e = enumeration_of(table);
    return e != nullptr ? enumerated::fixed_width(*e) : 0;
}

uint8_t render_table_24(run_state &rs, const table_read &read) {
    // Value 1 reads table 260 for the current repeat into the record buffer again.
    if (record_element(read.record, 0) == value_showing_260)
        return format_table_value(rs, 260, rs.cursor.repeat_index, no_index);
    return render_enumeration(rs, read);
}

uint8_t render_repeat_element(run_state &rs, const table_read &read) {
    const unsigned k = rs.cursor.repeat_index & 0xFFu;
    return show_value(rs, *enumeration_of(read.table), record_element(read.record, k), read.count);
}

}  // namespace kds
