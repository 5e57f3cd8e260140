/*
 * Turns report lines into compact UTF-8 text. compact_sink starts the folding with write_row as
 * the row writer, and each line then goes through fold_line, with the folded text that gathers in
 * v.fold.out written to the stream after every line. finish_compact_view closes the last folded
 * section and writes what remains. After one failed write nothing more is written and every later
 * call returns false.
 */
#include "compact_view.h"

#include "view_text.h"

namespace kds_cli {

namespace {

// The rows as --utf8 writes them; the empty row closes a run of them.
constexpr fold_markup compact_markup = {"", "\n", "\n"};

compact_view &view_of(void *context) { return *static_cast<compact_view *>(context); }

// A row in UTF-8 without the blanks at its end.
void write_row(void *, std::string &out, const kds::report_line &l, unsigned from, unsigned to) {
    while (to > from && (l.text[to - 1] == ' ' || l.text[to - 1] == '\t')) --to;
    // The loop above drops trailing spaces and tabs: a row "Port 3 \t" with from 0 and to 8 is
    // written as "Port 3" followed by LF.
    append_text(out, l.text + from, to - from, text_source::report, charset::utf8, false);
    out += '\n';
}

void write_folded(compact_view &v) {
    std::string &text = v.fold.out;
    // The buffer is cleared even when the write is skipped after a failure, so the held text
    // cannot grow without bound.
    if (!v.write_failed && !text.empty() && std::fwrite(text.data(), 1, text.size(), v.out) != text.size())
        v.write_failed = true;
    text.clear();
}

bool compact_line(void *context, const kds::report_line &l) {
    compact_view &v = view_of(context);
    fold_line(v.fold, l);
    write_folded(v);
    return !v.write_failed;
}

}  // namespace

kds::report_sink compact_sink(compact_view &v) {
    start_folding(v.fold, compact_markup, &v, write_row);
    return {.context = &v, .line = compact_line};
}

bool finish_compact_view(compact_view &v) {
    end_folded_section(v.fold);
    write_folded(v);
    return !v.write_failed;
}

kds::report_sink make_compact_report(view_state &s) {
    compact_view &v = s.make(compact_view{});
    v.out = s.out;
    return compact_sink(v);
}

bool finish_compact_report(view_state &s, bool rendered) {
    return finish_compact_view(s.record<compact_view>()) && rendered;
}

}  // namespace kds_cli
