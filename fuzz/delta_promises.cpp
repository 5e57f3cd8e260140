#include "delta_promises.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "delta/delta_report.h"
#include "elements/report_run.h"
#include "fuzz_support.h"
#include "run/repeat_counts.h"

namespace kds_fuzz {

using kds_test::recorded_event;
using kds_test::recording;

// ---- Recording with places --------------------------------------------------------

namespace {

// The snapshots of the comparison being recorded: the old side's is obtained first.
kds::delta_snapshot *side_snapshots[2];
unsigned snapshots_obtained;

void *obtain_noted_snapshot(std::size_t size) {
    void *p = std::malloc(size);
    if (snapshots_obtained < 2) side_snapshots[snapshots_obtained] = static_cast<kds::delta_snapshot *>(p);
    ++snapshots_obtained;
    return p;
}

// The recorder of the events, and what the places are read against.
struct placed_recorder {
    delta_recording *r;
    kds::delta_sink events;
    const kds::run_state *rs;
};

placed_recorder &recorder_of(void *context) { return *static_cast<placed_recorder *>(context); }

// The snapshot of the side that reports `line`: the line must be that side's own line.
const kds::delta_snapshot &side_of(unsigned side, kds::delta_line line, const char *form) {
    const kds::delta_snapshot *s = snapshots_obtained == 2 ? side_snapshots[side] : nullptr;
    if (s == nullptr || line.text != s->line || line.length != s->length)
        fail("delta: a %s is not the line of its side", form);
    return *s;
}

line_place place_of(const placed_recorder &p, const kds::delta_snapshot &s) {
    return {s.cursor.position - p.rs->plan.first, s.cursor.repeat_index, s.scan, s.scan_ended};
}

// Whether the two sides of a changed line stand at the same place of the report: the
// same plan entry, and in a list the same key (the station scan by its scan position;
// the country's prefix lines have one place whatever the country code). A side whose
// plan has run out stays on its last line, which meets every later line of the other.
bool same_place(const placed_recorder &p, const kds::delta_snapshot &a, const kds::delta_snapshot &b) {
    const kds::run_state &rs = *p.rs;
    const uint16_t *last = rs.plan.first + rs.plan.length - 1;
    if (a.cursor.position == last || b.cursor.position == last) return true;
    if (a.cursor.position != b.cursor.position) return false;
    const uint16_t e = *a.cursor.position;
    const kds::repeat_rule rule = e < kds::element_limit ? kds::repeat_table[e].rule : kds::repeat_rule::fixed;
    if (rule == kds::repeat_rule::scan) return a.scan == b.scan && a.scan_ended == b.scan_ended;
    return rule == kds::repeat_rule::country || a.cursor.repeat_index == b.cursor.repeat_index;
}

}  // namespace

bool record_delta(kds::run_state &rs, int mode, void *old_db, void *new_db, const char *old_name,
                  const char *new_name, delta_recording &r) {
    placed_recorder p{&r, kds_test::recorder(r.events), &rs};
    const kds::delta_sink sink{
        &p,
        [](void *c, const kds::delta_title &t) { recorder_of(c).events.title(recorder_of(c).events.context, t); },
        [](void *c) { recorder_of(c).events.realign(recorder_of(c).events.context); },
        [](void *c, const kds::delta_line *lines, unsigned count) {
            recorder_of(c).events.headings(recorder_of(c).events.context, lines, count);
        },
        [](void *c, kds::delta_line line) {
            placed_recorder &p = recorder_of(c);
            p.r->lost_places.push_back(place_of(p, side_of(0, line, "lost line")));
            p.events.lost_line(p.events.context, line);
        },
        [](void *c, kds::delta_line line) {
            placed_recorder &p = recorder_of(c);
            p.r->new_places.push_back(place_of(p, side_of(1, line, "new line")));
            p.events.new_line(p.events.context, line);
        },
        [](void *c, const kds::delta_change &change) {
            placed_recorder &p = recorder_of(c);
            const kds::delta_snapshot &new_side = side_of(1, change.new_line, "changed line's new text");
            if (!same_place(p, side_of(0, change.old_line, "changed line's old text"), new_side))
                ++p.r->changes_apart;
            p.r->changed_places.push_back(place_of(p, new_side));
            p.events.changed_line(p.events.context, change);
        },
        [](void *c, const kds::delta_group &group) { recorder_of(c).events.group(recorder_of(c).events.context, group); },
    };
    void *(*const obtain)(std::size_t) = kds::obtain_snapshot_memory;
    kds::obtain_snapshot_memory = obtain_noted_snapshot;
    snapshots_obtained = 0;
    const bool result = kds::report_delta(rs, mode, old_db, new_db, old_name, new_name, sink);
    kds::obtain_snapshot_memory = obtain;
    return result;
}

// ---- Framing ----------------------------------------------------------------------

namespace {

bool is_white(char c) { return c == ' ' || (c >= 9 && c <= 13); }

std::size_t trimmed(const std::string &s) {
    std::size_t n = s.size();
    while (n > 0 && is_white(s[n - 1])) --n;
    return n;
}

// Each line of a text (LF ends a line) after `mark`, without its trailing white space,
// ended by LF alone.
std::string text_lines(const std::string &text, const char *mark) {
    std::string lines;
    for (std::size_t start = 0;;) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        lines += mark + text.substr(start, trimmed(text.substr(start, end - start))) + "\n";
        if (end == text.size()) return lines;
        start = end + 1;
    }
}

// The line of columns of a changed line: the written columns from its new text, the
// others as spaces.
std::string line_of_columns(const recorded_event &e, const std::string &new_line) {
    std::string line;
    for (const kds::delta_segment &s : e.segments)
        line += s.from_new ? new_line.substr(s.start, s.length) : std::string(s.length, ' ');
    return line;
}

}  // namespace

// The delta report's line forms: the title block opens the file; a realignment and a
// heading block open with an empty line; lost lines carry "-- ", new lines stand as they are, all
// with their own CR LF; a changed line is its line of columns and LF, or its old text
// line by line after "-- " and its new text line by line, each line ended by LF alone;
// when the new text is blank, LF, "-- " and the old text without its trailing white
// space, and LF.
std::string framed_delta(const recording &events) {
    std::string file;
    for (const recorded_event &e : events) {
        switch (e.kind) {
        case recorded_event::title:
            file += "\r\n" + e.lines[0] + "\r\n\r\n";
            if (e.flag) file += e.lines[2];  // the new side's first line
            break;
        case recorded_event::realign: file += "\r\n"; break;
        case recorded_event::headings:
            file += "\r\n";
            for (const std::string &l : e.lines) file += l;
            break;
        case recorded_event::lost: file += "-- " + e.lines[0]; break;
        case recorded_event::added: file += e.lines[0]; break;
        case recorded_event::group: break;  // counted by the views, not written
        case recorded_event::changed:
            if (e.new_trimmed == 0)
                file += "\n-- " + e.lines[0].substr(0, e.old_trimmed) + "\n";
            else if (e.two_line)
                file += text_lines(e.lines[0].substr(0, e.old_trimmed), "-- ") +
                        text_lines(e.lines[1].substr(0, e.new_trimmed), "");
            else
                file += line_of_columns(e, e.lines[1]) + "\n";
            break;
        }
    }
    return file;
}

// ---- Forms ------------------------------------------------------------------------

namespace {

// A report line as a side composed it: the text of one element and repeat, ended by
// its CR LF, within the line buffer.
void check_report_line(const std::string &line, const char *what, const char *form) {
    if (line.size() < 2 || line.compare(line.size() - 2, 2, "\r\n") != 0)
        fail("%s: a %s does not end in CR LF: \"%s\"", what, form, line.c_str());
    if (line.size() > kds::line_capacity) fail("%s: a %s is longer than the line buffer", what, form);
}

// A line that differs, cut into its columns: both texts differ, the columns follow
// each other over the new text cut of its trailing white space, each starts after a
// gap of two white-space bytes that both texts share, the first, every differing column
// and a column that runs on past the old text's end is written from the new text and
// every other one blanked; a blank new text
// has no columns.
void check_change(const std::string &old_line, const std::string &new_line, const recorded_event &e,
                  const char *what) {
    check_report_line(old_line, what, "changed line's old text");
    check_report_line(new_line, what, "changed line's new text");
    if (old_line == new_line) fail("%s: a changed line is the same on both sides", what);
    if (e.old_trimmed != trimmed(old_line) || e.new_trimmed != trimmed(new_line))
        fail("%s: a changed line's trimmed lengths are wrong", what);
    if (e.new_trimmed == 0) {
        if (!e.segments.empty()) fail("%s: a changed line whose new text is blank has columns", what);
        return;
    }
    std::size_t at = 0;
    for (std::size_t i = 0; i < e.segments.size(); ++i) {
        const kds::delta_segment &s = e.segments[i];
        if (s.start != at || s.length == 0) fail("%s: the columns of a changed line do not follow each other", what);
        const bool past_old = s.start + s.length > e.old_trimmed;
        if (past_old && i + 1 != e.segments.size())
            fail("%s: a column past the old text's end is not the last", what);
        const bool differs = past_old || old_line.compare(s.start, s.length, new_line, s.start, s.length) != 0;
        if (s.differs != differs) fail("%s: column %zu is marked %s", what, i, s.differs ? "changed" : "unchanged");
        // The column at the old text's end runs on when the new text goes on from it
        // without a gap of two white-space bytes: written whole.
        const std::size_t end = s.start + s.length;
        const bool runs_on = end == e.old_trimmed && e.new_trimmed > end &&
                             !(is_white(new_line[end]) && is_white(new_line[end + 1]));
        if (s.from_new != (i == 0 || differs || runs_on))
            fail("%s: column %zu is %s", what, i, s.from_new ? "written" : "blanked");
        const bool starts_after_gap = s.start >= 2 && is_white(old_line[s.start - 1]) &&
                                      is_white(old_line[s.start - 2]) && is_white(new_line[s.start - 1]) &&
                                      is_white(new_line[s.start - 2]);
        if (i > 0 && !starts_after_gap && s.start != e.old_trimmed)
            fail("%s: column %zu does not start after a shared gap", what, i);
        at += s.length;
    }
    if (at != e.new_trimmed) fail("%s: the columns of a changed line do not cover its new text", what);
    // Every changed line shows its difference: the line of columns shows some character
    // of each word of the old text that differs from the new text, or the line is
    // written as its old and its new text; and only then.
    const std::string shown = line_of_columns(e, new_line);
    bool hides_a_word = false;
    for (std::size_t a = 0; a < e.old_trimmed && !hides_a_word;) {
        if (is_white(old_line[a])) {
            ++a;
            continue;
        }
        std::size_t b = a;
        bool differs = false, visible = false;
        for (; b < e.old_trimmed && !is_white(old_line[b]); ++b) {
            differs = differs || b >= e.new_trimmed || old_line[b] != new_line[b];
            visible = visible || (b < shown.size() && !is_white(shown[b]));
        }
        hides_a_word = differs && !visible;
        a = b;
    }
    if (hides_a_word != e.two_line)
        fail("%s: a changed line %s\n  old:   \"%s\"\n  new:   \"%s\"\n  shown: \"%s\"", what,
             e.two_line ? "that shows every word that differs is written as old and new text"
                        : "hides a word of its old text that differs",
             old_line.c_str(), new_line.c_str(), shown.c_str());
}

bool opens_passage(const recorded_event &e) {
    return e.kind == recorded_event::lost || e.kind == recorded_event::added || e.kind == recorded_event::headings ||
           e.kind == recorded_event::group;
}

bool is_difference(const recorded_event &e) {
    return e.kind == recorded_event::lost || e.kind == recorded_event::added || e.kind == recorded_event::changed;
}

template <typename T>
bool holds(const std::vector<T> &v, const T &x) {
    for (const T &y : v)
        if (y == x) return true;
    return false;
}

}  // namespace

void check_delta_events(const delta_recording &r, const char *what) {
    const recording &events = r.events;
    if (events.empty() || events[0].kind != recorded_event::title) fail("%s: the delta does not open with its title", what);
    uint32_t last_group = 0x10000;  // no group given yet
    for (std::size_t k = 0; k < events.size(); ++k) {
        const recorded_event &e = events[k];
        const recorded_event *next = k + 1 < events.size() ? &events[k + 1] : nullptr;
        switch (e.kind) {
        case recorded_event::title:
            if (k != 0) fail("%s: a second title", what);
            if (e.lines[0].find_first_of("\r\n") != std::string::npos) fail("%s: the title holds a line end", what);
            if (e.flag) check_change(e.lines[1], e.lines[2], e, what);
            break;
        case recorded_event::realign: {
            // A realignment holds lost or new lines, each perhaps under its headings.
            std::size_t end = k + 1;
            bool has_line = false;
            for (; end < events.size() && opens_passage(events[end]); ++end)
                has_line = has_line || events[end].kind == recorded_event::lost || events[end].kind == recorded_event::added;
            if (!has_line) fail("%s: a realignment without a lost or new line", what);
            break;
        }
        case recorded_event::headings:
            if (e.lines.empty() || e.lines.size() > kds::max_context_lines)
                fail("%s: a heading block of %zu lines", what, e.lines.size());
            for (const std::string &l : e.lines) check_report_line(l, what, "heading");
            if (next == nullptr || !is_difference(*next)) fail("%s: a heading block not followed by a difference", what);
            break;
        case recorded_event::group:
            // Given in front of the first difference of another group, before its headings.
            if (next == nullptr || !(is_difference(*next) || next->kind == recorded_event::headings))
                fail("%s: a group not followed by its difference", what);
            if (e.entry == last_group) fail("%s: the same group given twice in a row", what);
            last_group = e.entry;
            break;
        case recorded_event::lost: check_report_line(e.lines[0], what, "lost line"); break;
        case recorded_event::added: check_report_line(e.lines[0], what, "new line"); break;
        case recorded_event::changed: check_change(e.lines[0], e.lines[1], e, what); break;
        }
    }
    if (r.changes_apart > 0) fail("%s: %u changed lines compare two places of the report", what, r.changes_apart);
    // Each place of a side is written at most once, and never both as lost and as new.
    for (std::size_t i = 0; i < r.lost_places.size(); ++i) {
        const line_place &p = r.lost_places[i];
        if (holds(r.new_places, p))
            fail("%s: plan entry %td, repeat %u is written as lost and as new", what, p.entry, unsigned{p.repeat});
        for (std::size_t j = 0; j < i; ++j)
            if (r.lost_places[j] == p) fail("%s: plan entry %td is lost twice", what, p.entry);
    }
    for (std::size_t i = 0; i < r.new_places.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (r.new_places[j] == r.new_places[i]) fail("%s: plan entry %td is new twice", what, r.new_places[i].entry);
}

// ---- Every difference reported ---------------------------------------------------

namespace {

// A place of the report as the comparison lines the sides up by it: the plan entry, then
// the repeat within it; the station scan by its position after the row (past every
// position when it has run out), the country's prefix line at one place.
using report_place = std::pair<std::ptrdiff_t, uint32_t>;

report_place key_of(const line_place &p, const uint16_t *plan_first) {
    const uint16_t e = plan_first[p.entry];
    const kds::repeat_rule rule = e < kds::element_limit ? kds::repeat_table[e].rule : kds::repeat_rule::fixed;
    uint32_t within = p.repeat;
    if (rule == kds::repeat_rule::scan) within = p.scan_ended ? 0x10000 : p.scan;
    if (rule == kds::repeat_rule::country) within = 0;
    return {p.entry, within};
}

// The lines of one report rendered alone, by place; the first line (CR LF and element 0)
// is left out, the title block compares it.
struct placed_lines {
    kds::run_state rs{};
    std::map<report_place, std::string> lines;
    bool first = true;
};

std::map<report_place, std::string> lines_by_place(int mode, void *db, std::ptrdiff_t &last_entry,
                                                   const uint16_t *&plan_first) {
    placed_lines p;
    const kds::report_sink sink{&p, [](void *c, const kds::report_line &line) {
                                    placed_lines &p = *static_cast<placed_lines *>(c);
                                    if (p.first) {
                                        p.first = false;
                                        return true;
                                    }
                                    const kds::run_state &rs = p.rs;
                                    const line_place at{rs.cursor.position - rs.plan.first, rs.cursor.repeat_index,
                                                        rs.scan_record, rs.scan_ended};
                                    p.lines[key_of(at, rs.plan.first)] =
                                        std::string(reinterpret_cast<const char *>(line.text), line.length);
                                    return true;
                                }};
    kds::render_report(p.rs, mode, db, sink);
    last_entry = static_cast<std::ptrdiff_t>(p.rs.plan.length) - 1;
    plan_first = p.rs.plan.first;
    return std::move(p.lines);
}

}  // namespace

void check_every_difference_reported(int mode, void *old_db, void *new_db, const delta_recording &r,
                                     const char *what) {
    std::ptrdiff_t last_entry = 0;
    const uint16_t *plan_first = nullptr;
    const std::map<report_place, std::string> old_lines = lines_by_place(mode, old_db, last_entry, plan_first);
    const std::map<report_place, std::string> new_lines = lines_by_place(mode, new_db, last_entry, plan_first);
    auto keys = [&](const std::vector<line_place> &places) {
        std::vector<report_place> k;
        for (const line_place &p : places) k.push_back(key_of(p, plan_first));
        return k;
    };
    const std::vector<report_place> lost = keys(r.lost_places), added = keys(r.new_places),
                                    changed = keys(r.changed_places);
    for (const auto &[place, old_text] : old_lines) {
        if (place.first == last_entry) continue;
        const auto n = new_lines.find(place);
        if (n == new_lines.end()) {
            if (!holds(lost, place)) fail("%s: a line only the old report holds, plan entry %td, is not lost", what, place.first);
            continue;
        }
        if ((old_text != n->second) != holds(changed, place))
            fail("%s: the line of plan entry %td, repeat %u, is %s\n  old: \"%s\"\n  new: \"%s\"", what, place.first,
                 unsigned{place.second}, old_text != n->second ? "not reported though it differs" : "reported the same",
                 old_text.c_str(), n->second.c_str());
    }
    for (const auto &[place, new_text] : new_lines)
        if (place.first != last_entry && old_lines.find(place) == old_lines.end() && !holds(added, place))
            fail("%s: a line only the new report holds, plan entry %td, is not new", what, place.first);
}

}  // namespace kds_fuzz
