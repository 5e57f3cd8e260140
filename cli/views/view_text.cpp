/*
 * Turns report bytes and file names into the text a view writes, and builds the marked pieces of
 * delta lines. append_text is the core: runs of printable ASCII are copied at once, and every
 * other byte goes through append_char. That function swaps control characters for U+FFFD, escapes
 * for HTML and writes UTF-8 or one byte per character. changed_spans and value_spans produce
 * sorted stretches of a line, and append_line walks those with forward-only cursors to wrap each
 * run in the view's markup.
 */
#include "view_text.h"

#include <string_view>

#include "utf8_text.h"

namespace kds_cli {

namespace {

constexpr uint32_t replacement = 0xFFFD;

// Tab is the only C0 byte kept; DEL and the C1 range 0x80–0x9F count as control too.
bool is_control(uint32_t c) { return (c < 0x20 && c != '\t') || (c >= 0x7F && c <= 0x9F); }

// The UTF-8 bytes of code point c into out (4 bytes of room); returns how many.
unsigned encode_utf8(uint32_t c, char *out) {
    // Standard UTF-8 lengths by range: for example, 0xE9 gives C3 A9, and 0xFFFD gives EF BF BD.
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

void append_utf8(std::string &out, uint32_t c) {
    char bytes[4];
    out.append(bytes, encode_utf8(c, bytes));
}

void append_char(std::string &out, uint32_t c, charset cs, bool html) {
    // The replacement comes before the charset choice. Outside UTF-8, 0xFFFD is 0x100 or more, so
    // a control character ends up as '?'.
    if (is_control(c)) c = replacement;
    if (html) {
        switch (c) {
        case '&': out += "&amp;"; return;
        case '<': out += "&lt;"; return;
        case '>': out += "&gt;"; return;
        case '"': out += "&quot;"; return;
        case '\'': out += "&#39;"; return;
        default: break;
        }
    }
    if (cs == charset::utf8)
        append_utf8(out, c);
    else
        out += c < 0x100 ? static_cast<char>(c) : '?';
}

}  // namespace

const char html_page_start[] = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
)";

// A report byte is taken as its own code point (ISO 8859-1), so 0xE9 becomes C3 A9 and a control
// byte becomes EF BF BD.
unsigned utf8_of_report_byte(uint8_t c, char *out) { return encode_utf8(is_control(c) ? replacement : c, out); }

namespace {

// A byte that every output takes as it stands: printable ASCII that HTML does not escape.
bool passes(uint8_t c, bool html) {
    // Tab and every byte from 0x7F up fail this test, so they reach append_char one at a time.
    return c >= 0x20 && c < 0x7F && !(html && (c == '&' || c == '<' || c == '>' || c == '"' || c == '\''));
}

}  // namespace

void append_text(std::string &out, const uint8_t *p, std::size_t n, text_source source, charset cs,
                 bool html) {
    for (std::size_t i = 0; i < n;) {
        // Runs of bytes that stand as they are go in at once.
        std::size_t run = i;
        while (run < n && passes(p[run], html)) ++run;
        out.append(reinterpret_cast<const char *>(p + i), run - i);
        if (run == n) return;
        i = run;
        uint32_t c = p[i];
        unsigned used = 1;
        // Only names are decoded as UTF-8. When decoding fails (length 0), the byte stands alone
        // as a Latin-1 code point, so invalid names still print.
        if (source == text_source::name && c >= 0x80) {
            const kds::accs::utf8_char u =
                kds::accs::decode_utf8(std::string_view(reinterpret_cast<const char *>(p + i), n - i));
            if (u.length != 0) {
                c = u.code;
                used = u.length;
            }
        }
        append_char(out, c, cs, html);
        i += used;
    }
}

std::vector<span> changed_spans(const kds::delta_change &change, bool old_side) {
    std::vector<span> spans;
    for (kds::delta_word w = kds::next_differing_word(change, old_side, 0); w.start < w.end;
         w = kds::next_differing_word(change, old_side, w.end)) {
        // Words of one column (one space between them) make one stretch.
        if (!spans.empty() && spans.back().end + 1 == w.start)
            spans.back().end = w.end;
        else
            spans.push_back({w.start, w.end});
    }
    return spans;
}

// "table 45, record 1, 2" ("entry" for a keyed table); the indexes left out when there are none.
void append_record(std::string &out, const kds::record_address &a, bool keyed) {
    out += "table " + std::to_string(a.table);
    // 0xFFFF marks an absent index. Table 45 with idx1 0xFFFF and idx2 3 gives "table 45, record
    // -, 3".
    if (a.idx1 == 0xFFFF && a.idx2 == 0xFFFF) return;
    out += keyed ? ", entry " : ", record ";
    out += a.idx1 == 0xFFFF ? std::string("-") : std::to_string(a.idx1);
    if (a.idx2 != 0xFFFF) out += ", " + std::to_string(a.idx2);
}

void append_value_title(std::string &out, const kds::value_cell &c, const accs_image *image, const std::string &file) {
    append_record(out, c.record, c.keyed);
    if (c.via.table != kds::no_table) {
        out += " (through ";
        append_record(out, c.via, false);
        out += ')';
    }
    if (!c.present) out += "; no record";
    const kds::record_address &a = c.record;
    // A line number of 0 is taken as no known source line, and nothing is appended.
    if (const unsigned line = accs_record_line(image, a.table, a.idx1, a.idx2); line != 0) {
        out += "; ";
        // The file name is escaped for HTML because the title is later placed unescaped inside a
        // title attribute by append_line.
        append_text(out, file.c_str(), text_source::name, charset::utf8, true);
        out += ':';
        out += std::to_string(line);
    }
}

std::vector<titled_span> value_spans(const kds::delta_line &line, const accs_image *image, const std::string &file) {
    std::vector<titled_span> values;
    if (line.records == nullptr) return values;
    const kds::line_records &r = *line.records;
    for (unsigned k = 0; k < r.cell_count; ++k) {
        const kds::value_cell &c = r.cells[k];
        // The cell is clamped to the line, cut at its first CR or LF and trimmed of spaces on both
        // sides.
        unsigned from = c.start, to = c.start + c.length;
        if (to > line.length) to = line.length;
        for (unsigned i = from; i < to; ++i)
            if (line.text[i] == '\r' || line.text[i] == '\n') to = i;
        while (from < to && line.text[from] == ' ') ++from;
        while (to > from && line.text[to - 1] == ' ') --to;
        // Empty spans and spans that start before the previous one ends are dropped, keeping the
        // list sorted and disjoint as value_at's forward-only cursor needs.
        if (from == to || (!values.empty() && from < values.back().end)) continue;
        titled_span v{from, to, {}, c.present};
        append_value_title(v.title, c, image, file);
        values.push_back(std::move(v));
    }
    return values;
}

void append_section_label(std::string &out, const kds::report_section &s, charset cs, bool html) {
    out += std::to_string(s.number) + ". ";
    if (s.title != nullptr && s.title_length != 0)
        append_text(out, s.title, s.title_length, text_source::report, cs, html);
    else
        out += "Lines without caption";
}

void append_line(std::string &out, kds::delta_line line, const std::vector<span> &marks,
                 const line_markup &m, const char *prefix, charset cs, bool html,
                 const std::vector<titled_span> &values) {
    const uint8_t *text = line.text;
    std::size_t next_mark = 0;
    // Both cursors only move forward, so queries must come with non-decreasing positions over
    // sorted spans.
    auto marked = [&](unsigned i) {
        while (next_mark < marks.size() && marks[next_mark].end <= i) ++next_mark;
        return next_mark < marks.size() && marks[next_mark].start <= i;
    };
    std::size_t next_value = 0;
    auto value_at = [&](unsigned i) -> const titled_span * {
        while (next_value < values.size() && values[next_value].end <= i) ++next_value;
        return next_value < values.size() && values[next_value].start <= i ? &values[next_value] : nullptr;
    };
    bool first = true;
    // Each piece ends at an LF, with a CR just before it dropped. An empty piece gets no line_open
    // or line_close unless it carries the prefix, but still gets its line end.
    for (unsigned pos = 0; pos < line.length;) {
        unsigned newline = pos;
        while (newline < line.length && text[newline] != '\n') ++newline;
        unsigned piece_end = newline > pos && text[newline - 1] == '\r' ? newline - 1 : newline;
        bool has_prefix = first && *prefix != '\0';
        if (piece_end > pos || has_prefix) {
            out += m.line_open;
            if (first) out += prefix;
            for (unsigned i = pos; i < piece_end;) {
                const bool in_mark = marked(i);
                const titled_span *value = value_at(i);
                unsigned run = i;
                while (run < piece_end && marked(run) == in_mark && value_at(run) == value) ++run;
                if (value != nullptr)
                    out += (value->present ? "<span class=\"v\" title=\"" : "<span class=\"v absent\" title=\"") +
                           value->title + "\">";
                if (in_mark) out += m.mark_open;
                append_text(out, text + i, run - i, text_source::report, cs, html);
                if (in_mark) out += m.mark_close;
                if (value != nullptr) out += "</span>";
                i = run;
            }
            out += m.line_close;
        }
        first = false;
        // A piece is the last when its LF is the line's final byte or there is no LF: with length
        // 10 and an LF at 9, last_end is used.
        bool last = newline + 1 >= line.length;
        out += last ? m.last_end : m.line_end;
        pos = newline + 1;
    }
}

bool write_whole(std::FILE *out, const std::string &text) {
    // True only when fwrite accepted every byte; a short write gives false.
    return std::fwrite(text.data(), 1, text.size(), out) == text.size();
}

}  // namespace kds_cli
