// Events of the delta comparison made from plain strings, for the tests of the views.
#pragma once

#include <memory>
#include <string>

#include "delta/delta_sink.h"
#include "delta/delta_steps.h"

namespace kds_test {

inline kds::delta_line line_of(const std::string &s) {
    return {reinterpret_cast<const uint8_t *>(s.data()), static_cast<unsigned>(s.size())};
}

// A changed line of two strings, cut into columns as the comparison cuts it.
struct change_of {
    std::string old_line;
    std::string new_line;
    kds::delta_segment segments[kds::max_segments];
    kds::delta_change change;
    change_of(std::string o, std::string n) : old_line(std::move(o)), new_line(std::move(n)) {
        kds::delta_line a = line_of(old_line), b = line_of(new_line);
        kds::cut_changed_line(a.text, a.length, b.text, b.length, segments, change);
    }
    change_of(const change_of &) = delete;
};

// A title event of the given title text, names and dates, with the first lines as a
// change when they are given and differ.
struct title_of {
    std::string text;
    std::unique_ptr<change_of> first_lines;
    kds::delta_title title;
    title_of(std::string t, const char *old_name, const char *new_name, std::string old_first = "",
             std::string new_first = "")
        : text(std::move(t)) {
        if (old_first != new_first) first_lines = std::make_unique<change_of>(old_first, new_first);
        title = {reinterpret_cast<const uint8_t *>(text.data()), text.size(), old_name, "5.03.2026", "9:07",
                 new_name, "24.12.2025", "18:30", first_lines ? &first_lines->change : nullptr};
    }
    title_of(const title_of &) = delete;
};

}  // namespace kds_test
