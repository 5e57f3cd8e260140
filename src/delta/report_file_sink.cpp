// The sink of the delta report file: every event of the comparison written as the
// report holds it, through out_buf: the report reaches the file in blocks, however
// many lines differ.
#include "delta/delta_steps.h"
#include "output/report_file.h"

namespace kds {

namespace {

run_state &state_of(void *context) { return *static_cast<run_state *>(context); }

const char spaces[] = "                                ";  // 32 spaces for blanked columns

void put_raw_text(run_state &rs, const char *text, unsigned n) {
    put_raw_bytes(rs, reinterpret_cast<const uint8_t *>(text), n);
}

void write_spaces(run_state &rs, unsigned n) {
    while (n > 0) {
        unsigned k = n < sizeof spaces - 1 ? n : sizeof spaces - 1;
        put_raw_text(rs, spaces, k);
        n -= k;
    }
}

void put_raw_line_end(run_state &rs) {
    put_raw_char(rs, '\r');
    put_raw_char(rs, '\n');
}

// An empty line, the title, an empty line; then the new side's first line when the
// first lines differ.
void write_title_block(void *context, const delta_title &t) {
    run_state &rs = state_of(context);
    put_raw_line_end(rs);
    if (t.text != nullptr) put_raw_bytes(rs, t.text, static_cast<unsigned>(t.length));
    put_raw_line_end(rs);
    put_raw_line_end(rs);
    if (t.first_lines != nullptr) put_raw_bytes(rs, t.first_lines->new_line.text, t.first_lines->new_line.length);
}

void write_realign(void *context) { put_raw_line_end(state_of(context)); }

void write_headings(void *context, const delta_line *lines, unsigned count) {
    run_state &rs = state_of(context);
    put_raw_line_end(rs);
    for (unsigned i = 0; i < count; ++i) put_raw_bytes(rs, lines[i].text, lines[i].length);
}

void write_lost(void *context, delta_line line) { write_lost_line(state_of(context), line.text, line.length); }

void write_new(void *context, delta_line line) { put_raw_bytes(state_of(context), line.text, line.length); }

// Each line of a text (LF ends a line) after `mark`, without the white space at its
// end, ended by LF alone.
void write_text_lines(run_state &rs, const uint8_t *text, unsigned length, const char *mark, unsigned mark_length) {
    for (unsigned start = 0;;) {
        unsigned end = start;
        while (end < length && text[end] != '\n') ++end;
        unsigned cut = end;
        while (cut > start && is_white(text[cut - 1])) --cut;
        put_raw_text(rs, mark, mark_length);
        put_raw_bytes(rs, text + start, cut - start);
        put_raw_char(rs, '\n');
        if (end >= length) return;
        start = end + 1;
    }
}

void write_changed(void *context, const delta_change &change) {
    run_state &rs = state_of(context);
    if (change.new_trimmed == 0) {
        put_raw_text(rs, "\n-- ", 4);
        put_raw_bytes(rs, change.old_line.text, change.old_trimmed);
        put_raw_char(rs, '\n');
        return;
    }
    if (change.two_line) {
        write_text_lines(rs, change.old_line.text, change.old_trimmed, "-- ", 3);
        write_text_lines(rs, change.new_line.text, change.new_trimmed, "", 0);
        return;
    }
    for (unsigned i = 0; i < change.segment_count; ++i) {
        const delta_segment &s = change.segments[i];
        if (s.from_new)
            put_raw_bytes(rs, change.new_line.text + s.start, s.length);
        else
            write_spaces(rs, s.length);
    }
    put_raw_char(rs, '\n');
}

}  // namespace

delta_sink report_file_sink(run_state &rs) {
    // The report file names no groups: its headings stand for them.
    return {.context = &rs,
            .title = write_title_block,
            .realign = write_realign,
            .headings = write_headings,
            .lost_line = write_lost,
            .new_line = write_new,
            .changed_line = write_changed,
            .reads_records = false};
}

}  // namespace kds
