#include "row_folding.h"

#include <utility>

namespace kds_cli {

namespace {

bool has_caption(const kds::line_records &r) { return r.caption_end > r.caption_start; }

// The row number of a repeat as the page and the compact text name it: two digits at least.
std::string row_number(unsigned repeat) {
    std::string n = std::to_string(repeat + 1u);
    return n.size() < 2 ? "0" + n : n;
}

// "rows 13–124: no values", "row 03: no values": the rows of a run; "no values": a group.
std::string run_words(const fold_item &run) {
    if (run.first == run.last) return "row " + row_number(run.first) + ": no values";
    return "rows " + row_number(run.first) + "\u2013" + row_number(run.last) + ": no values";
}

constexpr const char group_words[] = "no values";

bool is_blank(const uint8_t *p, unsigned from, unsigned to) {
    for (unsigned i = from; i < to; ++i)
        if (p[i] != ' ' && p[i] != '\t' && p[i] != '\r') return false;
    return true;
}

// Each row of a line's text, [from, to) without its line end; `each(from, to)`.
template <typename Each>
void for_each_row(const kds::report_line &l, Each each) {
    for (unsigned pos = 0; pos < l.length;) {
        unsigned newline = pos;
        while (newline < l.length && l.text[newline] != '\n') ++newline;
        const unsigned end = newline > pos && l.text[newline - 1] == '\r' ? newline - 1 : newline;
        each(pos, end);
        pos = newline + 1;
    }
}

fold_item row_item(row_folding &f, const kds::report_line &l, unsigned from, unsigned to, bool heading) {
    fold_item row;
    row.empty = is_blank(l.text, from, to);
    row.heading = heading;
    if (!row.empty) f.write_row(f.view, row.text, l, from, to);
    return row;
}

void write_note(row_folding &f, const std::string &words) {
    f.out += f.markup->note_open;
    f.out += words;
    f.out += f.markup->note_close;
    f.last_written_empty = false;
}

// An empty row, unless the row written last was empty.
void write_empty_row(row_folding &f) {
    if (!f.last_written_empty) f.out += f.markup->empty_row;
    f.last_written_empty = true;
}

void write_item(row_folding &f, const fold_item &item) {
    if (item.run) {
        write_note(f, run_words(item));
    } else if (!item.empty) {
        f.out += item.text;
        f.last_written_empty = false;
    } else {
        write_empty_row(f);
    }
}

void write_items(row_folding &f) {
    for (const fold_item &item : f.items) write_item(f, item);
    f.items.clear();
}

// The run ends: the rows that followed its last row (the empty line after a group) are
// rows of their own.
void close_run(row_folding &f) {
    if (!f.run_open) return;
    f.run_open = false;
    for (fold_item &row : f.run_tail) f.items.push_back(std::move(row));
    f.run_tail.clear();
}

// A section without values: its heading rows, one note in place of all else (the run's
// own words where all else is one run), then an empty row where the section ends with one.
void write_section_without_values(row_folding &f) {
    unsigned runs = 0, rows = 0;
    const fold_item *run = nullptr;
    std::size_t headed = 0;  // the items up to the last heading row with text
    for (std::size_t i = 0; i < f.items.size(); ++i) {
        const fold_item &item = f.items[i];
        if (item.heading) {
            if (!item.empty) headed = i + 1;
        } else if (item.run) {
            ++runs;
            run = &item;
        } else if (!item.empty) {
            ++rows;
        }
    }
    for (std::size_t i = 0; i < headed; ++i)
        if (f.items[i].heading) write_item(f, f.items[i]);
    write_note(f, runs == 1 && rows == 0 ? run_words(*run) : std::string(group_words));
    if (f.items.back().empty) write_item(f, f.items.back());
    f.items.clear();
}

}  // namespace

bool shows_value(const kds::report_line &l) {
    const kds::line_records &r = *l.records;
    for (unsigned i = 0; i < r.cell_count; ++i)
        if (r.cells[i].present && !r.cells[i].label) return true;
    return false;
}

bool is_row_without_values(const kds::report_line &l) {
    const kds::line_records &r = *l.records;
    if (l.heading || has_caption(r)) return false;
    bool values = false;
    for (unsigned i = 0; i < r.cell_count; ++i) {
        if (r.cells[i].label) continue;
        if (r.cells[i].present) return false;
        values = true;
    }
    return values;
}

void start_folding(row_folding &f, const fold_markup &markup, void *view, row_writer write_row) {
    f = row_folding{};
    f.markup = &markup;
    f.view = view;
    f.write_row = write_row;
}

void end_folded_section(row_folding &f) {
    close_run(f);
    if (f.section_shows_value || f.items.empty())
        write_items(f);
    else
        write_section_without_values(f);
}

void fold_line(row_folding &f, const kds::report_line &l) {
    if (!f.started || l.section != f.section) {
        end_folded_section(f);
        f.started = true;
        f.section = l.section;
        f.section_shows_value = false;
        f.section_titled = false;
    }
    if (is_row_without_values(l)) {
        if (f.run_open && f.items.back().element == l.element) {
            f.items.back().last = l.repeat;
        } else {
            close_run(f);
            fold_item run;
            run.run = true;
            run.element = l.element;
            run.first = run.last = l.repeat;
            f.items.push_back(std::move(run));
            f.run_open = true;
        }
        // Only the rows after the last row of a run stay: those of the rows before it
        // are left out with them.
        f.run_tail.clear();
        bool first = true;
        for_each_row(l, [&](unsigned from, unsigned to) {
            if (!first) f.run_tail.push_back(row_item(f, l, from, to, false));
            first = false;
        });
        return;
    }
    close_run(f);
    if (shows_value(l)) f.section_shows_value = true;
    // A section whose heading lines this plan does not print has its first caption line
    // in their place: the line its title comes from.
    const bool heading = l.heading || (!f.section_titled && has_caption(*l.records));
    f.section_titled = f.section_titled || heading;
    if (!f.section_shows_value) {
        for_each_row(l, [&](unsigned from, unsigned to) { f.items.push_back(row_item(f, l, from, to, heading)); });
        return;
    }
    // The section shows a value: what it held is written, and the line's rows at once.
    write_items(f);
    for_each_row(l, [&](unsigned from, unsigned to) {
        if (is_blank(l.text, from, to)) return write_empty_row(f);
        f.write_row(f.view, f.out, l, from, to);
        f.last_written_empty = false;
    });
}

}  // namespace kds_cli
