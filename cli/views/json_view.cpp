#include "json_view.h"

#include <cstring>

#include "api/report_entries.h"
#include "captions/cell_columns.h"
#include "json_writer.h"
#include "text_output.h"
#include "view_text.h"

namespace kds_cli {

namespace {

// ---- JSON text ------------------------------------------------------------------------

bool is_blank(uint8_t c) { return c == ' ' || c == '\t'; }

// Report bytes [p, p + n) without the blanks at their ends, as a JSON string.
void append_trimmed(json_buffer &out, const uint8_t *p, std::size_t n) {
    while (n > 0 && is_blank(*p)) ++p, --n;
    while (n > 0 && is_blank(p[n - 1])) --n;
    out.append("\"");
    append_json_report_chars(out, p, n);
    out.append("\"");
}

void append_piece(json_buffer &out, kds::text_piece t) {
    if (t.length == 0)
        out.append("null");
    else
        append_trimmed(out, t.text, t.length);
}

// Put a record index, its number or null for none, where room was made.
void put_index(json_buffer &out, uint16_t idx) {
    if (idx == 0xFFFF)
        out.put("null");
    else
        put_json_number(out, idx);
}

// ---- One report line ------------------------------------------------------------------

// What a line of either event carries, and the image whose records it shows.
struct json_line {
    uint16_t element;
    uint16_t repeat;
    uint16_t section;
    const uint8_t *text;
    unsigned length;
    const kds::line_records *records;
    const kds::heading_columns *columns;
    const accs_image *image;
};

json_line line_of(const kds::report_line &l, const json_image &from) {
    return {l.element, l.repeat, l.section, l.text, l.length, l.records, l.columns, from.image};
}

json_line line_of(const kds::delta_line &l, const json_image &from) {
    return {l.element, l.repeat, l.section, l.text, l.length, l.records, l.columns, from.image};
}

// Which value cells of a line are written.
using kds::cell_set;

// The line's text in the form of --utf8, its last line end left off.
void append_line_text(json_buffer &out, const json_line &l) {
    out.append("\"");
    bool line_end = false;
    for_each_utf8_line(l.text, l.length, [&](const uint8_t *line, std::size_t length, bool ended) {
        if (line_end) out.append("\\n");
        append_json_report_chars(out, line, length);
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
    append_json_string(out, v.scratch);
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

// The longest line member: ,"line":4294967295.
constexpr std::size_t line_room = 24;

// The line of the image file that wrote the record, or null for a record no statement
// wrote, where room was made.
void put_line(json_buffer &out, const accs_image *image, const kds::record_address &a) {
    out.put(",\"line\":");
    const unsigned line = a.table == kds::no_table ? 0 : accs_record_line(image, a.table, a.idx1, a.idx2);
    if (line == 0)
        out.put("null");
    else
        put_json_number(out, line);
}

void put_record(json_buffer &out, const kds::record_address &a) {
    out.put("\"table\":");
    put_json_number(out, a.table);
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
        out.room(2 * record_room + line_room + 32);
        if (!first) out.put(',');
        first = false;
        out.put('{');
        put_record(out, c.record);
        put_line(out, l.image, c.record);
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
    put_json_number(out, l.element);
    out.put(",\"repeat\":");
    put_json_number(out, l.repeat);
    out.put(",\"section\":{\"number\":");
    put_json_number(out, l.section);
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
            append_json_string(v.headings, std::string_view(v.scratch).substr(start, end - start));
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

// The first line of a text that holds more than spaces, without the spaces at its end;
// empty when there is none.
std::string first_text_line(const uint8_t *p, unsigned n) {
    for (unsigned start = 0; start < n;) {
        unsigned end = start;
        while (end < n && p[end] != '\r' && p[end] != '\n') ++end;
        unsigned last = end;
        while (last > start && is_blank(p[last - 1])) --last;
        if (last > start) return std::string(reinterpret_cast<const char *>(p + start), last - start);
        start = end + 1;
    }
    return {};
}

// "file" and "first_line" of an image.
void append_image(json_buffer &out, const json_image &i) {
    std::string text;
    append_text(text, i.name != nullptr ? i.name : "", text_source::name, charset::utf8, false);
    out.append("{\"file\":");
    append_json_string(out, text);
    out.append(",\"first_line\":");
    text.clear();
    append_text(text, reinterpret_cast<const uint8_t *>(i.first_line.data()), i.first_line.size(),
                text_source::report, charset::utf8, false);
    append_json_string(out, text);
    out.append("}");
}

// The object that names the image of the report, or both images of the delta, before
// every other.
void write_start(json_view &v) {
    if (v.started) return;
    v.started = true;
    if (v.old_image.name == nullptr) {
        v.object.append("{\"image\":");
        append_image(v.object, v.image);
    } else {
        v.object.append("{\"old_image\":");
        append_image(v.object, v.old_image);
        v.object.append(",\"new_image\":");
        append_image(v.object, v.image);
    }
    v.object.append("}");
    write_object(v);
}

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
    if (!v.started) {
        // The first line of the report is that of its first element.
        v.image.first_line = first_text_line(line.text, line.length);
        write_start(v);
    }
    if (line.begins_group) v.headings.clear();
    const json_line l = line_of(line, v.image);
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
    const json_line l = line_of(line, side[0] == 'o' ? v.old_image : v.image);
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

void write_change(json_view &v, const kds::delta_change &change) {
    headings_for(v, change.new_line);
    const json_line old_line = line_of(change.old_line, v.old_image), new_line = line_of(change.new_line, v.image);
    begin_difference(v, kind_name(change));
    v.object.append(",\"old\":");
    append_line(v, v.object, old_line, change.old_cells);
    v.object.append(",\"new\":");
    append_line(v, v.object, new_line, change.new_cells);
    v.object.append("}");
    write_object(v);
}

void delta_title(void *context, const kds::delta_title &t) {
    json_view &v = view_of(context);
    write_start(v);
    if (t.first_lines != nullptr) write_change(v, *t.first_lines);
}

void delta_realign(void *) {}

void delta_headings(void *context, const kds::delta_line *lines, unsigned count) {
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
    write_start(v);  // a stream that ended before its first line still names its image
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

std::string first_report_line(int mode, void *db) {
    std::string first;
    // A sink that keeps the first line's text and ends the run there.
    const kds::report_sink sink = {.context = &first, .line = [](void *context, const kds::report_line &line) {
                                       *static_cast<std::string *>(context) = first_text_line(line.text, line.length);
                                       return false;
                                   }};
    kds::print_report_to_sink(mode, db, sink);
    return first;
}

kds::report_sink make_json_report(view_state &s) {
    json_view &v = s.make(json_view{});
    v.out = s.out;
    v.image.name = s.name;
    v.image.image = static_cast<const accs_image *>(s.db);
    return json_report_sink(v);
}

bool make_json_delta(view_state &s, kds::delta_sink &sink) {
    json_view &v = s.make(json_view{});
    v.out = s.out;
    v.old_image = {s.old_name, static_cast<const accs_image *>(s.old_db), first_report_line(s.mode, s.old_db)};
    v.image = {s.name, static_cast<const accs_image *>(s.db), first_report_line(s.mode, s.db)};
    sink = json_delta_sink(v);
    return true;
}

bool finish_json(view_state &s, bool whole) { return finish_json_view(s.record<json_view>()) && whole; }

}  // namespace kds_cli
