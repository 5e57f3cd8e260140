// Counting the differences of a comparison by heading group, and the texts made of the
// counts.
#include "delta_tally.h"

#include <cstdio>

namespace kds_cli {

namespace {

// The most characters of a group's name.
constexpr std::size_t name_width = 60;

// The name of the lines before the first heading, which belong to no group.
constexpr char no_heading_name[] = "(no heading)";

// Space plus bytes 9 to 13: tab, LF, VT, FF and CR.
bool is_white(uint8_t c) { return c == ' ' || (c >= 9 && c <= 13); }

// The first line of text of a heading line (which may begin with line ends), without the
// white space around it, cut to name_width characters (one byte is one character of the
// report).
std::string group_name(const kds::delta_group &g) {
    // Lines before the first heading carry no heading text, so they get the fixed name.
    if (g.entry == kds::no_group) return no_heading_name;
    const uint8_t *p = g.first_heading.text;
    std::size_t start = 0, n = g.first_heading.length;
    while (start < n && is_white(p[start])) ++start;
    // Example: "\r\n  12. Trunk  \r\nmore". The start skips CR, LF and the spaces to reach '1'.
    // The end stops at the next '\r'. The trailing blanks are then trimmed, which leaves "12.
    // Trunk".
    std::size_t end = start;
    while (end < n && p[end] != '\r' && p[end] != '\n') ++end;
    // The name is cut before the trailing white space is trimmed, so a cut that ends in blanks
    // still loses them.
    if (end - start > name_width) end = start + name_width;
    while (end > start && is_white(p[end - 1])) --end;
    return std::string(reinterpret_cast<const char *>(p + start), end - start);
}

group_count &current_group(delta_tally &t) {
    // A difference that comes before any group call opens the "(no heading)" group on demand and
    // makes it current.
    if (t.current == delta_tally::no_current) {
        t.groups.push_back({kds::no_group, no_heading_name, 0, 0, 0});
        t.current = t.groups.size() - 1;
    }
    return t.groups[t.current];
}

// Count a difference as what it counts as: a lost line as lost, a new line as new, a
// changed line as the comparison classified it.
void count(delta_tally &t, kds::delta_kind kind) {
    group_count &g = current_group(t);
    // Each of the three kinds raises both the current group's count and the total for the whole
    // comparison.
    switch (kind) {
    case kds::delta_kind::counts_as_lost:
        ++g.lost;
        ++t.lost;
        break;
    case kds::delta_kind::counts_as_new:
        ++g.added;
        ++t.added;
        break;
    case kds::delta_kind::changed:
        ++g.changed;
        ++t.changed;
        break;
    }
}

// Three unsigned values of at most ten digits each, plus the words, fit well within 80 bytes.
std::string counts_text(unsigned lost, unsigned added, unsigned changed) {
    char text[80];
    std::snprintf(text, sizeof text, "%u lost, %u new, %u changed", lost, added, changed);
    return text;
}

bool has_differences(const group_count &g) { return g.lost + g.added + g.changed > 0; }

// ---- The counting sink ------------------------------------------------------------

tallied_sink &of(void *context) { return *static_cast<tallied_sink *>(context); }

void tally_title(void *context, const kds::delta_title &title) {
    // Every callback forwards to the inner sink only when there is one. A tally without an inner
    // sink just counts.
    const tallied_sink &t = of(context);
    if (t.inner != nullptr) t.inner->title(t.inner->context, title);
}

void tally_realign(void *context) {
    const tallied_sink &t = of(context);
    if (t.inner != nullptr) t.inner->realign(t.inner->context);
}

void tally_headings(void *context, const kds::delta_line *lines, unsigned count) {
    const tallied_sink &t = of(context);
    if (t.inner != nullptr) t.inner->headings(t.inner->context, lines, count);
}

bool holds_controls(const kds::delta_line &line) {
    return kds::values_hold_controls(line.text, line.length, line.records);
}

void tally_lost(void *context, kds::delta_line line) {
    const tallied_sink &t = of(context);
    count(*t.tally, kds::delta_kind::counts_as_lost);
    // Once set, the flag stays true for the rest of the comparison.
    t.tally->old_controls = t.tally->old_controls || holds_controls(line);
    if (t.inner != nullptr) t.inner->lost_line(t.inner->context, line);
}

void tally_new(void *context, kds::delta_line line) {
    const tallied_sink &t = of(context);
    count(*t.tally, kds::delta_kind::counts_as_new);
    t.tally->new_controls = t.tally->new_controls || holds_controls(line);
    if (t.inner != nullptr) t.inner->new_line(t.inner->context, line);
}

void tally_changed(void *context, const kds::delta_change &change) {
    const tallied_sink &t = of(context);
    // A changed line counts by change.kind, so the comparison can classify it as lost or new
    // instead of changed.
    count(*t.tally, change.kind);
    t.tally->old_controls = t.tally->old_controls || holds_controls(change.old_line);
    t.tally->new_controls = t.tally->new_controls || holds_controls(change.new_line);
    if (t.inner != nullptr) t.inner->changed_line(t.inner->context, change);
}

// Make the group current, first met or met again.
void tally_group(void *context, const kds::delta_group &group) {
    const tallied_sink &t = of(context);
    delta_tally &tally = *t.tally;
    // The lookup goes by entry, so a group met again resumes its earlier counts rather than
    // getting a second row. Entries are pushed only when no match exists, so each entry appears at
    // most once.
    tally.current = delta_tally::no_current;
    for (std::size_t i = 0; i < tally.groups.size(); ++i)
        if (tally.groups[i].entry == group.entry) tally.current = i;
    if (tally.current == delta_tally::no_current) {
        tally.groups.push_back({group.entry, group_name(group), 0, 0, 0});
        tally.current = tally.groups.size() - 1;
    }
    // Of the inner callbacks, only group and section are checked for null.
    if (t.inner != nullptr && t.inner->group != nullptr) t.inner->group(t.inner->context, group);
}

void tally_section(void *context, const kds::report_section &section) {
    const tallied_sink &t = of(context);
    if (t.inner != nullptr && t.inner->section != nullptr) t.inner->section(t.inner->context, section);
}

}  // namespace

void append_group_label(std::string &out, const kds::delta_group &g, charset cs, bool html) {
    if (g.entry == kds::no_group)
        out += no_heading_name;
    else
        append_section_label(out, g.section, cs, html);
}

bool reports_differ(const delta_tally &t) { return t.lost + t.added + t.changed > 0; }

std::string summary_line(const delta_tally &t) {
    unsigned groups = 0;
    // Only groups with differences are counted. Example: "2 groups, 3 lost, 1 new, 0 changed".
    for (const group_count &g : t.groups) groups += has_differences(g) ? 1 : 0;
    return std::to_string(groups) + (groups == 1 ? " group, " : " groups, ") + counts_text(t.lost, t.added, t.changed);
}

std::string stat_text(const delta_tally &t, charset cs) {
    // Names are padded to the byte length of the longest name among groups with differences, so
    // the "|" columns line up when one byte shows as one character.
    std::size_t width = 0;
    for (const group_count &g : t.groups)
        if (has_differences(g) && g.name.size() > width) width = g.name.size();
    std::string text;
    for (const group_count &g : t.groups) {
        if (!has_differences(g)) continue;
        append_text(text, reinterpret_cast<const uint8_t *>(g.name.data()), g.name.size(), text_source::report, cs,
                    false);
        text.append(width - g.name.size(), ' ');
        text += "  | " + counts_text(g.lost, g.added, g.changed) + "\n";
    }
    // Each group line reads "name  | 1 lost, 0 new, 2 changed", and the summary line closes the
    // text.
    return text + summary_line(t) + "\n";
}

kds::delta_sink tally_sink(tallied_sink &t) {
    // The tally sink gives the same callbacks as the inner sink and counts along the way, so a
    // view can be wrapped without changing it.
    return {.context = &t,
            .title = tally_title,
            .realign = tally_realign,
            .headings = tally_headings,
            .lost_line = tally_lost,
            .new_line = tally_new,
            .changed_line = tally_changed,
            .group = tally_group,
            .section = tally_section};
}

}  // namespace kds_cli
