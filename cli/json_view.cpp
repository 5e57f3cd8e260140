/*
 * Turns the report's and the delta's line events into JSON Lines: each object is built in the
 * view's object string and written to its file by write_object, one per report line or per
 * difference. Section events fill a table of titles kept as ready JSON text, and heading lines are
 * kept as escaped JSON strings that every later object of their group repeats. In the report a
 * line that begins a group clears the headings, while in the delta delta_headings refills them and
 * the first difference after them decides the group they belong to. All text passes through the
 * view's shared scratch string, which each helper clears before converting into it.
 */
#include "json_view.h"

#include <bitset>
#include <cstdio>

#include "captions/heading_columns.h"
#include "text_output.h"
#include "view_text.h"

namespace kds_cli {

namespace {

// ---- JSON text ------------------------------------------------------------------------

// Append UTF-8 text as a JSON string. Control characters are U+FFFD already, but for the
// line ends and tabs that the text keeps.
void append_escaped(std::string &out, const std::string &utf8) {
    out += '"';
    for (char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char code[8];
                std::snprintf(code, sizeof code, "\\u%04x", c);
                out += code;
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

bool is_blank(uint8_t c) { return c == ' ' || c == '\t'; }

// Report bytes [p, p + n) without the blanks at their ends, as a JSON string.
void append_trimmed(json_view &v, std::string &out, const uint8_t *p, std::size_t n) {
    while (n > 0 && is_blank(*p)) ++p, --n;
    while (n > 0 && is_blank(p[n - 1])) --n;
    // The scratch may still hold text from the last helper, so it is emptied before the trimmed
    // bytes are converted into it.
    v.scratch.clear();
    append_text(v.scratch, p, n, text_source::report, charset::utf8, false);
    append_escaped(out, v.scratch);
}

void append_piece(json_view &v, std::string &out, kds::text_piece t) {
    // An empty piece is written as JSON null rather than as an empty string.
    if (t.length == 0)
        out += "null";
    else
        append_trimmed(v, out, t.text, t.length);
}

void append_number(std::string &out, unsigned n) { out += std::to_string(n); }

// A record index: its number, or null for none.
void append_index(std::string &out, uint16_t idx) {
    // 0xFFFF stands for no index here, so an address with indexes 3 and 0xFFFF is written as
    // [3,null].
    if (idx == 0xFFFF)
        out += "null";
    else
        append_number(out, idx);
}

// ---- One report line ------------------------------------------------------------------

// What a line of either event carries.
struct json_line {
    uint16_t element;
    uint16_t repeat;
    uint16_t section;
    const uint8_t *text;
    unsigned length;
    const kds::line_records *records;
    const kds::heading_columns *columns;
};

// Both overloads copy the same seven fields so that the writers below serve report and delta lines
// alike; only pointers are copied, so the event's text, records and columns must stay valid while
// the json_line is in use.
json_line line_of(const kds::report_line &l) {
    return {l.element, l.repeat, l.section, l.text, l.length, l.records, l.columns};
}

json_line line_of(const kds::delta_line &l) {
    return {l.element, l.repeat, l.section, l.text, l.length, l.records, l.columns};
}

// Which value cells of a line are written.
using cell_set = std::bitset<kds::max_cells>;

// The line's text in the form of --utf8, its last line end left off.
void append_line_text(json_view &v, std::string &out, const json_line &l) {
    v.scratch.clear();
    append_utf8_lines(v.scratch, l.text, l.length);
    // Only one trailing line end is removed: "a\nb\n" is written as "a\nb", and a text ending in
    // two line ends keeps one.
    if (!v.scratch.empty() && v.scratch.back() == '\n') v.scratch.pop_back();
    append_escaped(out, v.scratch);
}

// A linear scan of all spans, made for each caption byte by append_caption.
bool in_reference(const kds::line_records &r, unsigned at) {
    for (unsigned k = 0; k < r.span_count; ++k) {
        const kds::caption_span &s = r.spans[k];
        if (s.kind == kds::caption_span_kind::reference && at >= s.start && at < s.start + s.length) return true;
    }
    return false;
}

// The caption without its references, runs of spaces as one, each report line trimmed;
// null for a line without a caption. Then its references as printed.
void append_caption(json_view &v, std::string &out, const json_line &l) {
    const kds::line_records &r = *l.records;
    // A caption whose end is not past its start gives a null caption and an empty menu.
    if (r.caption_end <= r.caption_start) {
        out += ",\"caption\":null,\"menu\":[]";
        return;
    }
    std::string bytes;
    for (unsigned i = r.caption_start; i < r.caption_end; ++i) {
        uint8_t c = l.text[i];
        // Carriage returns and the bytes of every reference span are dropped, so the spaces around
        // a removed reference collapse like any other run.
        if (c == '\r' || in_reference(r, i)) continue;
        // At a line end the spaces just before it are removed before the line end is kept, which
        // trims each report line at its end.
        if (c == '\n') {
            while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
        } else if (c == ' ' && (bytes.empty() || bytes.back() == ' ' || bytes.back() == '\n')) {
            // A space at the start, after a space or after a line end is skipped; traced, "  a   b
            // \n  c" becomes "a b\nc".
            continue;
        }
        bytes += static_cast<char>(c);
    }
    while (!bytes.empty() && (bytes.back() == ' ' || bytes.back() == '\n')) bytes.pop_back();
    v.scratch.clear();
    append_text(v.scratch, reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), text_source::report,
                charset::utf8, false);
    out += ",\"caption\":";
    append_escaped(out, v.scratch);
    // Each reference span of nonzero length follows in span order, trimmed, as one menu entry.
    out += ",\"menu\":[";
    bool first = true;
    for (unsigned k = 0; k < r.span_count; ++k) {
        const kds::caption_span &s = r.spans[k];
        if (s.kind != kds::caption_span_kind::reference || s.length == 0) continue;
        if (!first) out += ',';
        first = false;
        append_trimmed(v, out, l.text + s.start, s.length);
    }
    out += ']';
}

// Writes only the two members, without braces, so that callers can place them inside a value
// object or a nested via object.
void append_record(std::string &out, const kds::record_address &a) {
    out += "\"table\":";
    append_number(out, a.table);
    out += ",\"index\":[";
    append_index(out, a.idx1);
    out += ',';
    append_index(out, a.idx2);
    out += ']';
}

void append_values(json_view &v, std::string &out, const json_line &l, const cell_set &shown) {
    const kds::line_records &r = *l.records;
    out += ",\"values\":[";
    bool first = true;
    for (unsigned i = 0; i < r.cell_count; ++i) {
        // Cells outside `shown` are skipped, so for a change the array holds only the differing
        // cells and an entry's position need not match its cell number.
        if (!shown[i]) continue;
        const kds::value_cell &c = r.cells[i];
        if (!first) out += ',';
        first = false;
        out += '{';
        append_record(out, c.record);
        out += ",\"via\":";
        // A value reached through no other record gets via null; otherwise via is a nested object
        // with its own table and indexes.
        if (c.via.table == kds::no_table) {
            out += "null";
        } else {
            out += '{';
            append_record(out, c.via);
            out += '}';
        }
        out += ",\"text\":";
        append_trimmed(v, out, l.text + c.start, c.length);
        out += c.present ? ",\"present\":true" : ",\"present\":false";
        const kds::cell_column col = kds::column_of_cell(l.text, r, *l.columns, c);
        out += ",\"column\":";
        append_piece(v, out, col.title);
        out += ",\"column_ref\":";
        append_piece(v, out, col.ref);
        out += '}';
    }
    out += ']';
}

void append_line(json_view &v, std::string &out, const json_line &l, const cell_set &shown) {
    out += "{\"element\":";
    append_number(out, l.element);
    out += ",\"repeat\":";
    append_number(out, l.repeat);
    out += ",\"section\":{\"number\":";
    append_number(out, l.section);
    out += ",\"title\":";
    // The titles are stored as JSON text already and go in unquoted; a number past the table, or
    // one filled by the resize in keep_section, gives null.
    out += l.section < v.section_titles.size() ? v.section_titles[l.section] : "null";
    out += "},\"headings\":[";
    for (std::size_t i = 0; i < v.headings.size(); ++i) {
        if (i != 0) out += ',';
        // The headings are escaped JSON strings already and are inserted as they are.
        out += v.headings[i];
    }
    out += "],\"text\":";
    append_line_text(v, out, l);
    append_caption(v, out, l);
    append_values(v, out, l, shown);
    out += '}';
}

// Report lines and one-sided differences show every cell of the line.
cell_set all_cells(const json_line &l) {
    cell_set s;
    for (unsigned i = 0; i < l.records->cell_count; ++i) s.set(i);
    return s;
}

// The heading lines of a line's text, each without the blanks at its end; empty lines
// left out.
void keep_headings(json_view &v, const uint8_t *p, unsigned n) {
    v.scratch.clear();
    append_utf8_lines(v.scratch, p, n);
    // Every non-empty line of the converted text is kept, appended after the headings already
    // held; "A\n\nB\n" adds "A" and "B".
    for (std::size_t start = 0; start < v.scratch.size();) {
        std::size_t end = v.scratch.find('\n', start);
        if (end == std::string::npos) end = v.scratch.size();
        if (end > start) {
            std::string heading;
            append_escaped(heading, v.scratch.substr(start, end - start));
            v.headings.push_back(std::move(heading));
        }
        start = end + 1;
    }
}

void write_object(json_view &v) {
    // The newline ends the object as one JSON Lines record; after a failed write later objects are
    // still built but discarded, and the buffer is cleared either way so it never grows across
    // objects.
    v.object += '\n';
    if (!v.write_failed && std::fwrite(v.object.data(), 1, v.object.size(), v.out) != v.object.size())
        v.write_failed = true;
    v.object.clear();
}

json_view &view_of(void *context) { return *static_cast<json_view *>(context); }

void keep_section(void *context, const kds::report_section &s) {
    json_view &v = view_of(context);
    // New entries are filled with null, so first seeing section 3 makes four entries with 0 to 2
    // null until their own section events come.
    if (v.section_titles.size() <= s.number) v.section_titles.resize(s.number + 1u, "null");
    std::string title;
    if (s.title_length != 0) append_trimmed(v, title, s.title, s.title_length);
    // A section without a title keeps null rather than an empty string.
    v.section_titles[s.number] = s.title_length != 0 ? title : "null";
}

// ---- The report -----------------------------------------------------------------------

bool report_line(void *context, const kds::report_line &line) {
    json_view &v = view_of(context);
    // Clearing before the object is built keeps the previous group's headings out of this group's
    // first line.
    if (line.begins_group) v.headings.clear();
    const json_line l = line_of(line);
    append_line(v, v.object, l, all_cells(l));
    write_object(v);
    // A heading line is kept only after its own object is written, so its object lists the
    // headings before it but not itself.
    if (line.heading) keep_headings(v, line.text, line.length);
    return !v.write_failed;
}

// ---- The delta ------------------------------------------------------------------------

// The headings kept for the group of `line`, and no others.
void headings_for(json_view &v, const kds::delta_line &line) {
    const uint16_t group = line.columns != nullptr ? line.columns->group : kds::no_group;
    // The first difference after delta_headings adopts the waiting headings for its own group; a
    // later difference of another group clears them, so they are never shown with a group other
    // than that first one.
    if (v.headings_waiting) {
        v.headings_group = group;
        v.headings_waiting = false;
    } else if (group != v.headings_group) {
        v.headings.clear();
        v.headings_group = group;
    }
}

void begin_difference(json_view &v, const char *kind) {
    v.object += "{\"kind\":\"";
    v.object += kind;
    v.object += '"';
}

void write_one_side(json_view &v, const char *kind, const char *side, const kds::delta_line &line) {
    headings_for(v, line);
    begin_difference(v, kind);
    v.object += ",\"";
    v.object += side;
    v.object += "\":";
    const json_line l = line_of(line);
    append_line(v, v.object, l, all_cells(l));
    v.object += '}';
    write_object(v);
}

// counts_as_new gives "new", counts_as_lost gives "lost", and changed or any other kind gives
// "changed"; write_change uses it, so a change counted as new still carries both its old and its
// new line.
const char *kind_name(const kds::delta_change &change) {
    switch (change.kind) {
    case kds::delta_kind::counts_as_new: return "new";
    case kds::delta_kind::counts_as_lost: return "lost";
    case kds::delta_kind::changed: break;
    }
    return "changed";
}

// The cells of each side whose text differs from the cell in the same place on the
// other side, or that the other side lacks.
void differing_cells(const json_line &a, const json_line &b, cell_set &in_a, cell_set &in_b) {
    const kds::line_records &ra = *a.records, &rb = *b.records;
    auto text_of = [](const json_line &l, const kds::value_cell &c) {
        unsigned from = c.start, to = c.start + c.length;
        while (from < to && is_blank(l.text[from])) ++from;
        while (to > from && is_blank(l.text[to - 1])) --to;
        return std::string(reinterpret_cast<const char *>(l.text + from), to - from);
    };
    // Cells are paired by position and compared with their blanks trimmed: with old cells "5",
    // "x", "y" and new cells " 5 ", "z", cell 0 matches, cell 1 is marked on both sides and cell
    // 2, missing from the new line, is marked on the old side only.
    for (unsigned i = 0; i < ra.cell_count || i < rb.cell_count; ++i) {
        const bool differ =
            i >= ra.cell_count || i >= rb.cell_count || text_of(a, ra.cells[i]) != text_of(b, rb.cells[i]);
        if (!differ) continue;
        if (i < ra.cell_count) in_a.set(i);
        if (i < rb.cell_count) in_b.set(i);
    }
}

void write_change(json_view &v, const kds::delta_change &change) {
    // The headings are matched to the group of the new line, not the old one.
    headings_for(v, change.new_line);
    const json_line old_line = line_of(change.old_line), new_line = line_of(change.new_line);
    cell_set old_cells, new_cells;
    differing_cells(old_line, new_line, old_cells, new_cells);
    begin_difference(v, kind_name(change));
    v.object += ",\"old\":";
    append_line(v, v.object, old_line, old_cells);
    v.object += ",\"new\":";
    append_line(v, v.object, new_line, new_cells);
    v.object += '}';
    write_object(v);
}

void delta_title(void *context, const kds::delta_title &t) {
    // A title with first lines is written as a change; a title without them writes nothing.
    if (t.first_lines != nullptr) write_change(view_of(context), *t.first_lines);
}

// A realignment leaves no trace in the JSON.
void delta_realign(void *) {}

void delta_headings(void *context, const kds::delta_line *lines, unsigned count, bool) {
    json_view &v = view_of(context);
    // The headings are replaced, not added to, and wait for the next difference to settle their
    // group; the last flag is not read.
    v.headings.clear();
    for (unsigned i = 0; i < count; ++i) keep_headings(v, lines[i].text, lines[i].length);
    v.headings_waiting = true;
}

void delta_lost(void *context, kds::delta_line line) { write_one_side(view_of(context), "lost", "old", line); }

void delta_new(void *context, kds::delta_line line) { write_one_side(view_of(context), "new", "new", line); }

void delta_changed(void *context, const kds::delta_change &change) { write_change(view_of(context), change); }

}  // namespace

// Both sinks carry the view itself as their context, which view_of casts back, so the view must
// outlive every event sent through them.
kds::report_sink json_report_sink(json_view &v) { return {&v, report_line, keep_section}; }

kds::delta_sink json_delta_sink(json_view &v) {
    return {&v, delta_title, delta_realign, delta_headings, delta_lost, delta_new, delta_changed, keep_section};
}

}  // namespace kds_cli
