#include "json_view.h"

#include <bitset>
#include <array>
#include <cstring>
#include <cstdio>

#include "captions/cell_columns.h"
#include "text_output.h"
#include "view_text.h"

namespace kds_cli {

namespace {

// ---- JSON text ------------------------------------------------------------------------

// Append UTF-8 text as a JSON string. Control characters are U+FFFD already, but for the
// line ends and tabs that the text keeps.
void append_escaped(json_buffer &out, std::string_view utf8) {
    out.room(2 + 6 * utf8.size());
    out.put('"');
    const char *p = utf8.data();
    const std::size_t n = utf8.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Runs that need no escape go in at once.
        std::size_t run = i;
        while (run < n && static_cast<unsigned char>(p[run]) >= 0x20 && p[run] != '"' && p[run] != '\\') ++run;
        out.put(std::string_view(p + i, run - i));
        if (run == n) break;
        i = run;
        const auto c = static_cast<unsigned char>(p[i]);
        switch (c) {
        case '"': out.put("\\\""); break;
        case '\\': out.put("\\\\"); break;
        case '\n': out.put("\\n"); break;
        case '\t': out.put("\\t"); break;
        default: {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", c);
            out.put(code);
        }
        }
    }
    out.put('"');
}

bool is_blank(uint8_t c) { return c == ' ' || c == '\t'; }

// The report bytes that a JSON string takes as they stand: printable ASCII but '"' and '\\'.
constexpr std::array<bool, 256> make_plain_bytes() {
    std::array<bool, 256> plain{};
    for (unsigned c = 0x20; c < 0x7F; ++c) plain[c] = c != '"' && c != '\\';
    return plain;
}
constexpr auto plain_bytes = make_plain_bytes();

// Append report bytes (no line ends) as the inside of a JSON string: in UTF-8 as the
// views convert them, with '"', '\\' and tab escaped.
void append_json_chars(json_buffer &out, const uint8_t *p, std::size_t n) {
    out.room(3 * n);
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t run = i;
        while (run < n && plain_bytes[p[run]]) ++run;
        out.put(std::string_view(reinterpret_cast<const char *>(p + i), run - i));
        if (run == n) break;
        i = run;
        switch (p[i]) {
        case '"': out.put("\\\""); break;
        case '\\': out.put("\\\\"); break;
        case '\t': out.put("\\t"); break;
        default: out.advance(utf8_of_report_byte(p[i], out.end())); break;
        }
    }
}

// Report bytes [p, p + n) without the blanks at their ends, as a JSON string.
void append_trimmed(json_buffer &out, const uint8_t *p, std::size_t n) {
    while (n > 0 && is_blank(*p)) ++p, --n;
    while (n > 0 && is_blank(p[n - 1])) --n;
    out.append("\"");
    append_json_chars(out, p, n);
    out.append("\"");
}

void append_piece(json_buffer &out, kds::text_piece t) {
    if (t.length == 0)
        out.append("null");
    else
        append_trimmed(out, t.text, t.length);
}

// The two digits of 0 to 99, by number.
constexpr std::array<char, 200> make_digit_pairs() {
    std::array<char, 200> pairs{};
    for (unsigned n = 0; n < 100; ++n) {
        pairs[2 * n] = static_cast<char>('0' + n / 10);
        pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
    }
    return pairs;
}
constexpr auto digit_pairs = make_digit_pairs();

// The digits of 0 to 999, by number: up to three digits, then their count.
constexpr std::array<std::array<char, 4>, 1000> make_small_numbers() {
    std::array<std::array<char, 4>, 1000> numbers{};
    for (unsigned n = 0; n < 1000; ++n) {
        const unsigned length = n < 10 ? 1 : n < 100 ? 2 : 3;
        for (unsigned k = length, rest = n; k-- > 0; rest /= 10) numbers[n][k] = static_cast<char>('0' + rest % 10);
        numbers[n][3] = static_cast<char>(length);
    }
    return numbers;
}
constexpr auto small_numbers = make_small_numbers();

// Put a number where room for 10 bytes was made: one below 1000 from the table (its four
// bytes copied, its digits kept), a greater one written in place from its last digits,
// two at a time.
inline void put_number(json_buffer &out, unsigned n) {
    if (n < 1000) {
        std::memcpy(out.end(), small_numbers[n].data(), 4);
        out.advance(static_cast<std::size_t>(small_numbers[n][3]));
        return;
    }
    std::size_t length = 2;
    for (unsigned ten_power = 100; length < 10 && n >= ten_power; ten_power *= 10) ++length;
    char *at = out.end() + length;
    out.advance(length);
    while (n >= 100) {
        at -= 2;
        std::memcpy(at, &digit_pairs[2 * (n % 100)], 2);
        n /= 100;
    }
    if (n >= 10)
        std::memcpy(at - 2, &digit_pairs[2 * n], 2);
    else
        at[-1] = static_cast<char>('0' + n);
}

// Put a record index, its number or null for none, where room was made.
void put_index(json_buffer &out, uint16_t idx) {
    if (idx == 0xFFFF)
        out.put("null");
    else
        put_number(out, idx);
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

json_line line_of(const kds::report_line &l) {
    return {l.element, l.repeat, l.section, l.text, l.length, l.records, l.columns};
}

json_line line_of(const kds::delta_line &l) {
    return {l.element, l.repeat, l.section, l.text, l.length, l.records, l.columns};
}

// Which value cells of a line are written.
using cell_set = std::bitset<kds::max_cells>;

// The line's text in the form of --utf8, its last line end left off.
void append_line_text(json_buffer &out, const json_line &l) {
    out.append("\"");
    bool line_end = false;
    for_each_utf8_line(l.text, l.length, [&](const uint8_t *line, std::size_t length, bool ended) {
        if (line_end) out.append("\\n");
        append_json_chars(out, line, length);
        line_end = ended;
    });
    out.append("\"");
}

bool in_reference(const kds::line_records &r, unsigned at) {
    for (unsigned k = 0; k < r.span_count; ++k) {
        const kds::caption_span &s = r.spans[k];
        if (s.kind == kds::caption_span_kind::reference && at >= s.start && at < s.start + s.length) return true;
    }
    return false;
}

// The caption without its references, runs of spaces as one, each report line trimmed,
// and its references as printed; nothing for a line without a caption.
void append_caption(json_view &v, json_buffer &out, const json_line &l) {
    const kds::line_records &r = *l.records;
    if (r.caption_end <= r.caption_start) return;
    std::string &bytes = v.caption;
    bytes.clear();
    for (unsigned i = r.caption_start; i < r.caption_end; ++i) {
        uint8_t c = l.text[i];
        if (c == '\r' || in_reference(r, i)) continue;
        if (c == '\n') {
            while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
        } else if (c == ' ' && (bytes.empty() || bytes.back() == ' ' || bytes.back() == '\n')) {
            continue;
        }
        bytes += static_cast<char>(c);
    }
    while (!bytes.empty() && (bytes.back() == ' ' || bytes.back() == '\n')) bytes.pop_back();
    v.scratch.clear();
    append_text(v.scratch, reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), text_source::report,
                charset::utf8, false);
    out.append(",\"caption\":");
    append_escaped(out, v.scratch);
    out.append(",\"menu\":[");
    bool first = true;
    for (unsigned k = 0; k < r.span_count; ++k) {
        const kds::caption_span &s = r.spans[k];
        if (s.kind != kds::caption_span_kind::reference || s.length == 0) continue;
        if (!first) out.append(",");
        first = false;
        append_trimmed(out, l.text + s.start, s.length);
    }
    out.append("]");
}

// The longest record members: "table":65535,"index":[65535,65535].
constexpr std::size_t record_room = 48;

void put_record(json_buffer &out, const kds::record_address &a) {
    out.put("\"table\":");
    put_number(out, a.table);
    out.put(",\"index\":[");
    put_index(out, a.idx1);
    out.put(',');
    put_index(out, a.idx2);
    out.put(']');
}

// Forget what the view made of the columns of an earlier group.
void keep_columns_of(json_view &v, const json_line &l) {
    json_view::column_members &cache = v.column_cache;
    if (cache.columns == l.columns && cache.generation == l.columns->generation) return;
    cache.columns = l.columns;
    cache.generation = l.columns->generation;
    cache.known.reset();
    cache.index_at.fill(json_view::column_members::index_unknown);
}

// The index of a cell's column. `first_end` is where the line's first report line ends:
// a cell before it starts at its own report column.
uint8_t column_index(json_view &v, const json_line &l, const kds::value_cell &c, unsigned first_end) {
    const kds::line_records &r = *l.records;
    if (r.caption_end > r.caption_start) return kds::caption_column;
    unsigned at = c.start;
    if (at > first_end) {
        const void *end = memrchr(l.text, '\n', at);
        at -= static_cast<unsigned>(static_cast<const uint8_t *>(end) - l.text + 1);
    }
    auto &index_at = v.column_cache.index_at;
    if (at >= index_at.size()) return kds::column_index_at(*l.columns, at);
    if (index_at[at] == json_view::column_members::index_unknown) index_at[at] = kds::column_index_at(*l.columns, at);
    return index_at[at];
}

// The column members of a cell: of a column of the group from the view's cache.
void append_column(json_view &v, json_buffer &out, const json_line &l, uint8_t index) {
    json_view::column_members &cache = v.column_cache;
    const bool cached = index < kds::max_heading_columns;
    if (cached && cache.known[index]) {
        out.append(cache.members[index]);
        return;
    }
    const std::size_t from = out.size();
    const kds::cell_column col = kds::column_text(l.text, *l.records, *l.columns, index);
    out.append(",\"column\":");
    append_piece(out, col.title);
    out.append(",\"column_ref\":");
    append_piece(out, col.ref);
    if (!cached) return;
    cache.members[index] = out.view().substr(from);
    cache.known.set(index);
}

void append_values(json_view &v, json_buffer &out, const json_line &l, const cell_set &shown) {
    const kds::line_records &r = *l.records;
    out.append(",\"values\":[");
    if (shown.any()) keep_columns_of(v, l);
    const void *line_end = std::memchr(l.text, '\n', l.length);
    const unsigned first_end =
        line_end != nullptr ? static_cast<unsigned>(static_cast<const uint8_t *>(line_end) - l.text) : l.length;
    bool first = true;
    for (unsigned i = 0; i < r.cell_count; ++i) {
        if (!shown[i]) continue;
        const kds::value_cell &c = r.cells[i];
        out.room(2 * record_room + 32);
        if (!first) out.put(',');
        first = false;
        out.put('{');
        put_record(out, c.record);
        if (c.via.table != kds::no_table) {
            out.put(",\"via\":{");
            put_record(out, c.via);
            out.put('}');
        }
        out.put(",\"text\":");
        append_trimmed(out, l.text + c.start, c.length);
        out.append(c.present ? std::string_view(",\"present\":true") : std::string_view(",\"present\":false"));
        append_column(v, out, l, column_index(v, l, c, first_end));
        out.append("}");
    }
    out.append("]");
}

void append_line(json_view &v, json_buffer &out, const json_line &l, const cell_set &shown) {
    const std::string_view title =
        l.section < v.section_titles.size() ? std::string_view(v.section_titles[l.section]) : std::string_view("null");
    const std::string_view headings = v.headings.view();
    // The members up to the text, in room made once.
    out.room(128 + title.size() + headings.size());
    out.put("{\"element\":");
    put_number(out, l.element);
    out.put(",\"repeat\":");
    put_number(out, l.repeat);
    out.put(",\"section\":{\"number\":");
    put_number(out, l.section);
    out.put(",\"title\":");
    out.put(title);
    out.put("},\"headings\":[");
    out.put(headings);
    out.put("],\"text\":");
    append_line_text(out, l);
    append_caption(v, out, l);
    append_values(v, out, l, shown);
    out.append("}");
}

cell_set all_cells(const json_line &l) {
    const unsigned n = l.records->cell_count;
    return n >= kds::max_cells ? cell_set().set() : cell_set((1ull << n) - 1);
}

// The heading lines of a line's text, each without the blanks at its end; empty lines
// left out.
void keep_headings(json_view &v, const uint8_t *p, unsigned n) {
    v.scratch.clear();
    append_utf8_lines(v.scratch, p, n);
    for (std::size_t start = 0; start < v.scratch.size();) {
        std::size_t end = v.scratch.find('\n', start);
        if (end == std::string::npos) end = v.scratch.size();
        if (end > start) {
            if (v.headings.size() != 0) v.headings.append(",");
            append_escaped(v.headings, std::string_view(v.scratch).substr(start, end - start));
        }
        start = end + 1;
    }
}

// Objects are written to the stream in blocks of this size at least.
constexpr std::size_t block_size = 32768;

void write_held(json_view &v) {
    const std::string_view held = v.object.view();
    // Nothing held may have no buffer yet: nothing is written then.
    if (!v.write_failed && !held.empty() && std::fwrite(held.data(), 1, held.size(), v.out) != held.size())
        v.write_failed = true;
    v.object.clear();
}

// End the object: a line of its own, written with the next block.
void write_object(json_view &v) {
    v.object.append("\n");
    if (v.object.size() >= block_size) write_held(v);
}

json_view &view_of(void *context) { return *static_cast<json_view *>(context); }

void keep_section(void *context, const kds::report_section &s) {
    json_view &v = view_of(context);
    if (v.section_titles.size() <= s.number) v.section_titles.resize(s.number + 1u, "null");
    json_buffer title;
    append_piece(title, {s.title, s.title_length});
    v.section_titles[s.number] = title.view();
}

// ---- The report -----------------------------------------------------------------------

bool report_line(void *context, const kds::report_line &line) {
    json_view &v = view_of(context);
    if (line.begins_group) v.headings.clear();
    const json_line l = line_of(line);
    append_line(v, v.object, l, all_cells(l));
    write_object(v);
    if (line.heading) keep_headings(v, line.text, line.length);
    return !v.write_failed;
}

// ---- The delta ------------------------------------------------------------------------

// The headings kept for the group of `line`, and no others.
void headings_for(json_view &v, const kds::delta_line &line) {
    const uint16_t group = line.columns != nullptr ? line.columns->group : kds::no_heading_group;
    if (v.headings_waiting) {
        v.headings_group = group;
        v.headings_waiting = false;
    } else if (group != v.headings_group) {
        v.headings.clear();
        v.headings_group = group;
    }
}

void begin_difference(json_view &v, const char *kind) {
    v.object.append("{\"kind\":\"");
    v.object.append(kind);
    v.object.append("\"");
}

void write_one_side(json_view &v, const char *kind, const char *side, const kds::delta_line &line) {
    headings_for(v, line);
    begin_difference(v, kind);
    v.object.append(",\"");
    v.object.append(side);
    v.object.append("\":");
    const json_line l = line_of(line);
    append_line(v, v.object, l, all_cells(l));
    v.object.append("}");
    write_object(v);
}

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
    for (unsigned i = 0; i < ra.cell_count || i < rb.cell_count; ++i) {
        const bool differ =
            i >= ra.cell_count || i >= rb.cell_count || text_of(a, ra.cells[i]) != text_of(b, rb.cells[i]);
        if (!differ) continue;
        if (i < ra.cell_count) in_a.set(i);
        if (i < rb.cell_count) in_b.set(i);
    }
}

void write_change(json_view &v, const kds::delta_change &change) {
    headings_for(v, change.new_line);
    const json_line old_line = line_of(change.old_line), new_line = line_of(change.new_line);
    cell_set old_cells, new_cells;
    differing_cells(old_line, new_line, old_cells, new_cells);
    begin_difference(v, kind_name(change));
    v.object.append(",\"old\":");
    append_line(v, v.object, old_line, old_cells);
    v.object.append(",\"new\":");
    append_line(v, v.object, new_line, new_cells);
    v.object.append("}");
    write_object(v);
}

void delta_title(void *context, const kds::delta_title &t) {
    if (t.first_lines != nullptr) write_change(view_of(context), *t.first_lines);
}

void delta_realign(void *) {}

void delta_headings(void *context, const kds::delta_line *lines, unsigned count, bool) {
    json_view &v = view_of(context);
    v.headings.clear();
    for (unsigned i = 0; i < count; ++i) keep_headings(v, lines[i].text, lines[i].length);
    v.headings_waiting = true;
}

void delta_lost(void *context, kds::delta_line line) { write_one_side(view_of(context), "lost", "old", line); }

void delta_new(void *context, kds::delta_line line) { write_one_side(view_of(context), "new", "new", line); }

void delta_changed(void *context, const kds::delta_change &change) { write_change(view_of(context), change); }

}  // namespace

bool finish_json_view(json_view &v) {
    write_held(v);
    return !v.write_failed;
}

kds::report_sink json_report_sink(json_view &v) {
    return {.context = &v, .line = report_line, .section = keep_section};
}

kds::delta_sink json_delta_sink(json_view &v) {
    return {.context = &v,
            .title = delta_title,
            .realign = delta_realign,
            .headings = delta_headings,
            .lost_line = delta_lost,
            .new_line = delta_new,
            .changed_line = delta_changed,
            .section = keep_section};
}

kds::report_sink make_json_report(view_state &s) {
    json_view &v = s.make(json_view{});
    v.out = s.out;
    return json_report_sink(v);
}

bool make_json_delta(view_state &s, kds::delta_sink &sink) {
    json_view &v = s.make(json_view{});
    v.out = s.out;
    sink = json_delta_sink(v);
    return true;
}

bool finish_json(view_state &s, bool whole) { return finish_json_view(s.record<json_view>()) && whole; }

}  // namespace kds_cli
