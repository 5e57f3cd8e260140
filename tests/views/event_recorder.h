// Every event of a delta comparison copied, and sent to a sink again from the copies,
// for the tests of the comparison's events and of the pages made from them.
#pragma once

#include <string>
#include <vector>

#include "delta/delta_sink.h"
#include "view_events.h"

namespace kds_test {

inline std::string text_of(kds::delta_line l) {
    return std::string(reinterpret_cast<const char *>(l.text), l.length);
}

// Every event of a comparison, copied.
struct recorded_event {
    enum kind_t { title, realign, headings, lost, added, changed, group } kind;
    std::vector<std::string> lines;  // title: text, first lines that differ; changed: old, new
    std::vector<std::string> names;  // title: old name, date, time, new name, date, time
    std::vector<kds::delta_segment> segments;  // changed, and the title's first lines
    bool flag = false;  // title: first lines differ
    unsigned old_trimmed = 0, new_trimmed = 0;
    kds::delta_kind change_kind = kds::delta_kind::changed;
    bool two_line = false;
    uint16_t entry = 0;  // group: the plan entry of its first heading
    uint16_t section = 0;       // group: the section of that heading
    std::string section_title = {};  // group: the section's title
};

using recording = std::vector<recorded_event>;

inline recording &events_of(void *context) { return *static_cast<recording *>(context); }

inline kds::delta_sink recorder(recording &r) {
    return {
        &r,
        [](void *c, const kds::delta_title &t) {
            recorded_event e{recorded_event::title,
                             {std::string(reinterpret_cast<const char *>(t.text), t.length)},
                             {t.old_name, t.old_date, t.old_time, t.new_name, t.new_date, t.new_time},
                             {},
                             t.first_lines != nullptr};
            if (const kds::delta_change *f = t.first_lines; f != nullptr) {
                e.lines.push_back(text_of(f->old_line));
                e.lines.push_back(text_of(f->new_line));
                e.segments.assign(f->segments, f->segments + f->segment_count);
                e.old_trimmed = f->old_trimmed;
                e.new_trimmed = f->new_trimmed;
                e.change_kind = f->kind;
                e.two_line = f->two_line;
            }
            events_of(c).push_back(e);
        },
        [](void *c) { events_of(c).push_back({recorded_event::realign, {}, {}, {}}); },
        [](void *c, const kds::delta_line *lines, unsigned count) {
            recorded_event e{recorded_event::headings, {}, {}, {}};
            for (unsigned i = 0; i < count; ++i) e.lines.push_back(text_of(lines[i]));
            events_of(c).push_back(e);
        },
        [](void *c, kds::delta_line l) { events_of(c).push_back({recorded_event::lost, {text_of(l)}, {}, {}}); },
        [](void *c, kds::delta_line l) { events_of(c).push_back({recorded_event::added, {text_of(l)}, {}, {}}); },
        [](void *c, const kds::delta_change &ch) {
            events_of(c).push_back({recorded_event::changed,
                                    {text_of(ch.old_line), text_of(ch.new_line)},
                                    {},
                                    {ch.segments, ch.segments + ch.segment_count},
                                    false,
                                    ch.old_trimmed,
                                    ch.new_trimmed,
                                    ch.kind,
                                    ch.two_line});
        },
        [](void *c, const kds::delta_group &g) {
            recorded_event e{recorded_event::group, {text_of(g.first_heading)}, {}, {}};
            e.entry = g.entry;
            e.section = g.section.number;
            if (g.section.title != nullptr)
                e.section_title.assign(reinterpret_cast<const char *>(g.section.title), g.section.title_length);
            events_of(c).push_back(e);
        },
    };
}

// Send recorded events to a sink again, from the copies alone.
// The change a recorded event holds in lines[first] and lines[first + 1].
inline kds::delta_change change_in(const recorded_event &e, std::size_t first) {
    return {line_of(e.lines[first]), line_of(e.lines[first + 1]), e.old_trimmed, e.new_trimmed, e.segments.data(),
            static_cast<unsigned>(e.segments.size()), e.change_kind, e.two_line};
}

// Send recorded events to a sink again, from the copies alone.
inline void replay(const recording &r, const kds::delta_sink &sink) {
    for (const recorded_event &e : r) {
        switch (e.kind) {
        case recorded_event::title: {
            const auto &n = e.names;
            kds::delta_change first_lines = e.flag ? change_in(e, 1) : kds::delta_change{};
            kds::delta_title t{reinterpret_cast<const uint8_t *>(e.lines[0].data()), e.lines[0].size(),
                               n[0].c_str(), n[1].c_str(), n[2].c_str(), n[3].c_str(), n[4].c_str(), n[5].c_str(),
                               e.flag ? &first_lines : nullptr};
            sink.title(sink.context, t);
            break;
        }
        case recorded_event::realign: sink.realign(sink.context); break;
        case recorded_event::headings: {
            std::vector<kds::delta_line> lines;
            for (const std::string &l : e.lines) lines.push_back(line_of(l));
            sink.headings(sink.context, lines.data(), static_cast<unsigned>(lines.size()));
            break;
        }
        case recorded_event::lost: sink.lost_line(sink.context, line_of(e.lines[0])); break;
        case recorded_event::added: sink.new_line(sink.context, line_of(e.lines[0])); break;
        case recorded_event::changed: sink.changed_line(sink.context, change_in(e, 0)); break;
        case recorded_event::group:
            if (sink.group != nullptr) {
                kds::delta_group g{e.entry, line_of(e.lines[0])};
                g.first_heading.section = e.section;
                g.section = {e.section, reinterpret_cast<const uint8_t *>(e.section_title.data()),
                             static_cast<unsigned>(e.section_title.size())};
                sink.group(sink.context, g);
            }
            break;
        }
    }
}

// How many events of each kind a recording holds, by recorded_event::kind_t.
struct event_counts {
    unsigned of[7] = {};
};
inline event_counts count_events(const recording &r) {
    event_counts c;
    for (const recorded_event &e : r) ++c.of[e.kind];
    return c;
}

}  // namespace kds_test
