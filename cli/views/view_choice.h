// The view a command writes, as the command line chooses it, and what a view is made
// with while it runs. The report's views and the delta's views are each one table of
// rows (report_views.h, delta_views.h): the view, the commands it serves by the table it
// stands in, how to make its sink and how to finish it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>

namespace kds_cli {

// One value for the view; the options that set it exclude each other, named in this
// order (-q first).
enum class view : uint8_t {
    plain,   // the report's text: its bytes, or UTF-8 (--utf8, --raw)
    quiet,   // nothing written (-q)
    colour,  // the delta in colour (--color)
    html,    // one HTML page (--html)
    stat,    // the delta's counts by heading group (--stat)
    json,    // JSON Lines (--json)
    compact, // the report folded for a screen (--compact)
};

// The ending of the file that each view writes for an image in a run of many (-d DIR),
// one row per view.
struct view_file {
    view which;
    std::string_view ending;
};
// clang-format off
inline constexpr view_file view_files[] = {
    {view::plain,   ".txt"},
    {view::quiet,   ".txt"},
    {view::colour,  ".txt"},
    {view::html,    ".html"},
    {view::stat,    ".txt"},
    {view::json,    ".jsonl"},
    {view::compact, ".txt"},
};
// clang-format on

// The ending of the file of view `which`.
constexpr std::string_view file_ending(view which) {
    for (const view_file &f : view_files)
        if (f.which == which) return f.ending;
    return ".txt";
}

struct delta_tally;

// What a view is made with: the stream it writes into (flushed and left open), the image
// of the report (the new image of the delta) and its name as the command line gives it,
// the old image of the delta and its name, the mode of the run, the tally of the
// comparison for the delta's views, and the view's own record, made by its row. The
// images give the lines of the image files that wrote the values.
struct view_state {
    std::FILE *out = nullptr;
    const char *name = nullptr;
    void *db = nullptr;
    const char *old_name = nullptr;
    void *old_db = nullptr;
    int mode = 0;
    delta_tally *tally = nullptr;
    std::shared_ptr<void> held;

    // The view's record, made once by its row.
    template <typename View>
    View &make(View v) {
        auto made = std::make_shared<View>(std::move(v));
        held = made;
        return *made;
    }
    template <typename View>
    View &record() {
        return *static_cast<View *>(held.get());
    }
};

}  // namespace kds_cli
