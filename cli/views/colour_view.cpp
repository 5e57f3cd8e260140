// The delta in a terminal: the delta report's lines with colours (SGR sequences), a
// changed line shown as its old and its new line.
#include "delta_views.h"

namespace kds_cli {

namespace {

// Text held before it is written to the file.
constexpr std::size_t held_text = 32768;

// Colour around each line of text, reverse video around the differing columns.
constexpr line_markup lost_markup = {"\x1b[31m", "\x1b[0m", "\x1b[7m", "\x1b[27m", "\r\n", "\r\n"};
constexpr line_markup new_markup = {"\x1b[32m", "\x1b[0m", "\x1b[7m", "\x1b[27m", "\r\n", "\r\n"};
constexpr line_markup heading_markup = {"\x1b[1m", "\x1b[0m", "", "", "\r\n", "\r\n"};
// The old text of a change that the delta report writes as its old and its new text:
// each of its lines carries the lost-line marker, as there.
constexpr line_markup old_text_markup = {"\x1b[31m-- ", "\x1b[0m", "\x1b[7m", "\x1b[27m", "\r\n", "\r\n"};

const char lost_marker[] = "-- ";

colour_view &view_of(void *context) { return *static_cast<colour_view *>(context); }

void write_held(colour_view &v) {
    if (v.out == nullptr || v.text.empty()) return;
    if (std::fwrite(v.text.data(), 1, v.text.size(), v.out) != v.text.size()) v.write_failed = true;
    v.text.clear();
}

void write_when_full(colour_view &v) {
    if (v.text.size() >= held_text) write_held(v);
}

// The old line in red above the new line in green, their differing words reversed. The
// old line carries "-- " where the delta report writes the change as old and new text.
void show_change(colour_view &v, const kds::delta_change &change, bool as_in_report) {
    const line_markup &old_markup = as_in_report && change.two_line ? old_text_markup : lost_markup;
    append_line(v.text, change.old_line, changed_spans(change, true), old_markup, "", v.cs, false);
    append_line(v.text, change.new_line, changed_spans(change, false), new_markup, "", v.cs, false);
}

void show_title(void *context, const kds::delta_title &t) {
    colour_view &v = view_of(context);
    v.text += "\r\n";
    if (t.text != nullptr && t.length > 0) {
        v.text += "\x1b[1m";
        append_text(v.text, t.text, t.length, text_source::name, v.cs, false);
        v.text += "\x1b[0m";
    }
    v.text += "\r\n\r\n";
    if (t.first_lines != nullptr) show_change(v, *t.first_lines, false);  // the report holds the new ones alone
    write_when_full(v);
}

void show_realign(void *context) { view_of(context).text += "\r\n"; }

void show_headings(void *context, const kds::delta_line *lines, unsigned count) {
    colour_view &v = view_of(context);
    v.text += "\r\n";
    for (unsigned i = 0; i < count; ++i) append_line(v.text, lines[i], {}, heading_markup, "", v.cs, false);
    write_when_full(v);
}

// A line in cyan before the first difference of each group, as a diff marks a hunk:
// "@@ 12. Trunk Polarity reversal @@".
void show_group(void *context, const kds::delta_group &group) {
    colour_view &v = view_of(context);
    v.text += "\x1b[36m@@ ";
    append_group_label(v.text, group, v.cs, false);
    v.text += " @@\x1b[0m\r\n";
}

void show_lost(void *context, kds::delta_line line) {
    colour_view &v = view_of(context);
    append_line(v.text, line, {}, lost_markup, lost_marker, v.cs, false);
    write_when_full(v);
}

void show_new(void *context, kds::delta_line line) {
    colour_view &v = view_of(context);
    append_line(v.text, line, {}, new_markup, "", v.cs, false);
    write_when_full(v);
}

void show_changed(void *context, const kds::delta_change &change) {
    colour_view &v = view_of(context);
    show_change(v, change, true);
    write_when_full(v);
}

}  // namespace

kds::delta_sink colour_sink(colour_view &v) {
    return {.context = &v,
            .title = show_title,
            .realign = show_realign,
            .headings = show_headings,
            .lost_line = show_lost,
            .new_line = show_new,
            .changed_line = show_changed,
            .group = show_group};
}

bool finish_colour_view(colour_view &v, const delta_tally &tally) {
    v.text += "\r\n" + summary_line(tally) + "\r\n";
    write_held(v);
    return !v.write_failed;
}

bool make_colour_view(view_state &s, kds::delta_sink &sink) {
    sink = colour_sink(s.make(colour_view{s.out, locale_charset(), {}, false}));
    return true;
}

bool finish_colour_view(view_state &s, bool compared) {
    return finish_colour_view(s.record<colour_view>(), *s.tally) && compared;
}

}  // namespace kds_cli
