// Menu-path references: where a setting is found in the administration menus, written
// as affix text 1351, the labels of the menu entries from the root down to the entry
// of the setting's text number, and affix text 1352.
#include "captions/captions.h"
#include "captions/menu_tree.h"
#include "output/cell_recorder.h"
#include "output/line_buffer.h"
#include "texts/texts.h"

namespace kds {

namespace {

constexpr uint16_t ref_prefix_text = 1351;
constexpr uint16_t ref_suffix_text = 1352;
constexpr uint8_t affix_limit = 48;     // characters of an affix text
constexpr uint8_t ref_limit = 20;       // limit of every reference written into the line
constexpr uint8_t ref_text_limit = 20;  // characters of the text in front of a reference

// Writer of one reference: a character is stored only while the position has not
// passed buf + limit, so a reference holds at most limit + 1 characters.
struct ref_writer {
    uint8_t *buf;
    unsigned limit;
    unsigned count = 0;

    void put(uint8_t c) {
        if (count <= limit) buf[count++] = c;
    }
    void put_affix(const run_state &rs, uint16_t number) {
        uint8_t work[affix_limit];
        uint8_t n = copy_text(rs, number, 0, work, affix_limit);
        for (uint8_t i = 0; i < n; ++i) put(work[i]);
    }
};

}  // namespace

uint8_t build_menu_ref(const run_state &rs, uint16_t text, uint16_t anchor, uint8_t *buf, uint8_t limit) {
    const uint16_t place = find_menu_place(text, anchor);
    if (place == 0) return 0;

    // The labels of the path were written out at compile time; the affixes are texts of
    // the report's language.
    const menu_path &path = menu_paths.by_place[place];
    ref_writer out{buf, limit};
    out.put_affix(rs, ref_prefix_text);
    for (unsigned i = 0; i < path.length; ++i) out.put(static_cast<uint8_t>(path.labels[i]));
    out.put_affix(rs, ref_suffix_text);
    return static_cast<uint8_t>(out.count);
}

void put_ref(run_state &rs, uint16_t text, uint16_t anchor) {
    uint8_t ref[ref_limit + 1];
    uint8_t n = build_menu_ref(rs, text, anchor, ref, ref_limit);
    const uint16_t start = rs.line_len;
    put_bytes(rs, ref, n);
    note_caption_span(rs, caption_span_kind::reference, start);
}

void put_ref_padded(run_state &rs, uint16_t text, uint16_t anchor, uint8_t width) {
    uint8_t ref[ref_limit + 1];
    uint8_t n = build_menu_ref(rs, text, anchor, ref, ref_limit);
    uint8_t k = n < width ? n : width;
    const uint16_t start = rs.line_len;
    put_bytes(rs, ref, k);
    note_caption_span(rs, caption_span_kind::reference, start, width);
    put_spaces(rs, pad_count(width, k));
}

void put_text_and_ref(run_state &rs, uint16_t text, uint16_t anchor, uint8_t width) {
    uint8_t work[ref_text_limit];
    uint8_t n = fetch_text(rs, text, work, ref_text_limit);
    uint8_t k = n < width ? n : width;
    const uint16_t start = rs.line_len;
    put_bytes(rs, work, k);
    note_caption_span(rs, caption_span_kind::title, start);
    put_char(rs, ' ');
    put_ref_padded(rs, text, anchor, pad_count(width, k + 1u));
}

}  // namespace kds
