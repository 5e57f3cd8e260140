/*
 * Finds the titles of the report's sections and hands them to a callback. section_title composes
 * the caption of each full-plan entry of a section in the run's line buffer, splits it into lines
 * at '\r', and keeps the first line that has text outside its reference spans. The line, its
 * length and its records are saved first and restored afterwards. announce_sections does this for
 * each section the run's plan prints, in number order.
 */
#include "captions/sections.h"

#include <cstring>

#include "captions/captions.h"
#include "output/cell_recorder.h"

namespace kds {

namespace {

// The report line [from, to) of the composed caption without its references, runs of
// spaces as one and no spaces at its ends, into buf. Returns its length.
unsigned title_of_line(const run_state &rs, unsigned from, unsigned to, uint8_t *buf) {
    const line_records &rec = rs.records;
    unsigned n = 0;
    for (unsigned i = from; i < to;) {
        bool in_reference = false;
        for (unsigned k = 0; k < rec.span_count; ++k) {
            const caption_span &s = rec.spans[k];
            // A position inside a reference span jumps to the span's end, so references vanish
            // from the title.
            if (s.kind == caption_span_kind::reference && i >= s.start && i < s.start + s.length) {
                in_reference = true;
                i = s.start + s.length;
                break;
            }
        }
        if (in_reference) continue;
        const uint8_t c = rs.line_buf[i++];
        // Leading spaces and repeated spaces are dropped: "  A   B " gives "A B ", and the
        // trailing space is trimmed below.
        if (c == ' ' && (n == 0 || buf[n - 1] == ' ')) continue;
        // Characters past max_section_title are skipped, so a long line is cut short rather than
        // rejected.
        if (n < max_section_title) buf[n++] = c;
    }
    while (n > 0 && buf[n - 1] == ' ') --n;
    return n;
}

}  // namespace

unsigned section_title(run_state &rs, unsigned section, uint8_t *buf) {
    // The caption is composed in the line buffer; what it held is put back afterwards.
    uint8_t saved_line[line_capacity];
    const uint16_t saved_length = rs.line_len;
    std::memcpy(saved_line, rs.line_buf, saved_length);
    const line_records saved_records = rs.records;

    unsigned n = 0;
    // An entry whose caption holds only references or spaces leaves n at 0, so the search goes on
    // to the section's next entry.
    for (std::size_t i = 0; i < full_plan.size() && n == 0; ++i) {
        if (plan_sections[i] != section) continue;
        rs.line_len = 0;
        clear_line_records(rs);
        compose_caption_of(rs, full_plan[i], 0);
        for (unsigned from = 0; from < rs.line_len && n == 0;) {
            unsigned to = from;
            while (to < rs.line_len && rs.line_buf[to] != '\r') ++to;
            n = title_of_line(rs, from, to, buf);
            // Skips the '\r' and the character after it.
            from = to + 2;
        }
    }

    std::memcpy(rs.line_buf, saved_line, saved_length);
    rs.line_len = saved_length;
    rs.records = saved_records;
    return n;
}

void announce_sections(run_state &rs, void (*each)(void *context, const report_section &section), void *context) {
    if (each == nullptr) return;
    for (unsigned n = 1; n <= section_count; ++n) {
        if (!plan_has_section(rs, n)) continue;
        uint8_t title[max_section_title];
        const unsigned length = section_title(rs, n, title);
        // title lives only for this loop pass, so each must not keep the pointer after it returns.
        each(context, report_section{static_cast<uint16_t>(n), title, length});
    }
}

bool plan_has_section(const run_state &rs, unsigned section) {
    for (uint16_t i = 0; i < rs.plan.length; ++i)
        if (section_of(rs.plan.first[i]) == section) return true;
    return false;
}

}  // namespace kds
