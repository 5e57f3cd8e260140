// Shared helpers of the unit tests: inline images, a prepared run state and the text
// of the line buffer.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "accs_image.h"
#include "captions/captions.h"
#include "elements/run_start.h"
#include "formatters/table_value.h"
#include "output/line_buffer.h"
#include "contracts/db_access.h"
#include "run/print_plans.h"
#include "run/plan_cursor.h"
#include "run/run_state.h"
#include "texts/texts.h"

namespace kds_test {

// An image written inline in the image file format (the header line is added here),
// selected with set_db_ptr for as long as the object lives.
class image {
public:
    explicit image(std::string_view body, const char *name = "inline") {
        std::string text = "kds-image 1\n" + std::string(body);
        char err[256] = "";
        handle_ = accs_parse_image(text.data(), text.size(), name, err, sizeof err);
        if (handle_ == nullptr) ADD_FAILURE() << "image does not parse: " << err;
        set_db_ptr(handle_);
    }
    ~image() {
        set_db_ptr(nullptr);
        accs_free_image(handle_);
    }
    image(const image &) = delete;
    image &operator=(const image &) = delete;
    void select() const { set_db_ptr(handle_); }
    void *handle() const { return handle_; }

private:
    accs_image *handle_ = nullptr;
};

// A run state prepared for the full plan (or the short plan for mode 1), texts bound,
// the line empty.
inline kds::run_state prepared_run(int mode = 0) {
    kds::run_state rs{};
    kds::prepare_run(rs, mode);
    return rs;
}

// Put the cursor on the first plan entry of `element` with the given repeat index; the
// repeat count is the element's own (set_repeat_count), unless `count` is given.
inline void place_cursor(kds::run_state &rs, uint16_t element, uint16_t repeat, int count = -1) {
    for (const uint16_t *p = rs.plan.first; p != rs.plan.first + rs.plan.length; ++p) {
        if (*p == element) {
            rs.cursor.position = p;
            kds::set_repeat_count(rs);
            rs.cursor.repeat_index = repeat;
            if (count >= 0) rs.cursor.repeat_count = static_cast<uint16_t>(count);
            return;
        }
    }
    ADD_FAILURE() << "element " << element << " is not in the plan";
}

// Fill the stack below the caller with `value`, so that a record buffer the next call
// leaves unwritten holds that value instead of zeros by chance.
[[gnu::noinline]] inline void dirty_stack(uint8_t value) {
    volatile uint8_t junk[16384];
    for (volatile uint8_t &b : junk) b = value;
}

// The composed bytes of the line buffer.
inline std::string line(const kds::run_state &rs) {
    return std::string(reinterpret_cast<const char *>(rs.line_buf), rs.line_len);
}

// What format_table_value appends for (table, idx1, idx2), composed on a copy of rs so
// that rs stays as it was, and its result n.
struct cell {
    std::string text;
    uint8_t n;
};
inline cell value_cell(const kds::run_state &rs, int table, uint16_t idx1 = 0xFFFF, uint16_t idx2 = 0xFFFF) {
    kds::run_state copy = rs;
    copy.line_len = 0;
    const uint8_t n = kds::format_table_value(copy, table, idx1, idx2);
    return {line(copy), n};
}

inline std::string spaces(unsigned k) { return std::string(k, ' '); }

// A cell padded to w columns by its result, as the rows pad it.
inline std::string padded(const cell &c, unsigned w) { return c.text + spaces(kds::pad_count(w, c.n)); }

// A cell of a fixed-width rendering that keeps its column: its text, or w spaces when it
// appends nothing.
inline std::string kept(const cell &c, unsigned w) { return c.text.empty() ? spaces(w) : c.text; }

// The caption the cursor of rs gets, composed on a copy of rs.
inline std::string caption_of(const kds::run_state &rs) {
    kds::run_state copy = rs;
    copy.line_len = 0;
    kds::compose_caption(copy);
    return line(copy);
}

// Each repeat a row handler renders, as (repeat index after the row, row text), from
// the cursor's repeat until the cursor leaves the element.
using walk_rows = std::vector<std::pair<int, std::string>>;
inline walk_rows walk(kds::run_state &rs, void (*handler)(kds::run_state &)) {
    walk_rows rows;
    const uint16_t element = kds::current_element(rs);
    for (int guard = 0; guard < 700 && kds::current_element(rs) == element; ++guard) {
        rs.line_len = 0;
        handler(rs);
        rows.emplace_back(rs.cursor.repeat_index, line(rs));
        if (!kds::advance_cursor(rs)) break;
    }
    return rows;
}

}  // namespace kds_test
