// The plain text as the tool writes it: the look of a report line's values for control
// characters, and the block the text goes through on its way to the file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "text_output.h"

namespace {

using kds_cli::text_form;

// A report line of `text` with the given value cells.
struct planted_line {
    std::string text;
    kds::line_records records{};
    kds::report_line line{};

    planted_line(std::string t, std::vector<kds::value_cell> cells, unsigned count) : text(std::move(t)) {
        for (std::size_t i = 0; i < cells.size() && i < kds::max_cells; ++i) records.cells[i] = cells[i];
        records.cell_count = static_cast<uint8_t>(count);
        line.text = reinterpret_cast<const uint8_t *>(text.data());
        line.length = static_cast<unsigned>(text.size());
        line.records = &records;
    }
    bool library_says() const { return kds::values_hold_controls(line.text, line.length, line.records); }
    // The answer cell by cell, every cell looked at: what the look four cells at a time
    // must give.
    bool each_cell_says() const {
        for (unsigned i = 0; i < records.cell_count && i < kds::max_cells; ++i)
            for (unsigned at = records.cells[i].start, end = kds::image_bytes_end(records.cells[i], line.length);
                 at < end; ++at)
                if (kds::is_value_control(line.text[at])) return true;
        return false;
    }
};

kds::value_cell cell(uint16_t start, uint16_t length, bool present) {
    return {.start = start, .length = length, .record = {56, 0, 0xFFFF}, .via = {kds::no_table, 0, 0},
            .present = present, .keyed = false};
}

TEST(TextOutput, ControlsAreFoundInTheImagesBytesOnly) {
    const kds::value_cell absent = cell(0, 2, false);
    struct control_case {
        const char *what;
        std::string text;
        std::vector<kds::value_cell> cells;
        unsigned count;
        bool holds;
    };
    const control_case cases[] = {
        {"no cells", "a\x1b" "b\r\n", {}, 0, false},
        {"a present value with ESC", "a\x1b" "b\r\n", {cell(0, 3, true)}, 1, true},
        {"a value with CR LF", "Bo\r\n-- x\r\n", {cell(0, 8, true)}, 1, true},
        {"the same bytes in an absent value", "a\x1b" "b\r\n", {cell(0, 3, false)}, 1, false},
        {"the report's own line end after a value", "ab\r\n", {cell(0, 2, true)}, 1, false},
        {"a value cut at the line's end", "ab", {cell(0, 9, true)}, 1, false},
        {"DEL", "a\x7f", {cell(0, 2, true)}, 1, true},
        {"the last C1 byte", "a\x9f", {cell(0, 2, true)}, 1, true},
        {"the bytes beside the controls", " ~\xa0", {cell(0, 3, true)}, 1, false},
        {"the fifth value after four absent", "ab\x01",
         {absent, absent, absent, absent, cell(2, 1, true)}, 5, true},
        {"the fourth value of a group", "ab\x01", {absent, absent, absent, cell(2, 1, true)}, 4, true},
        {"a count past the cells recorded", "ab\x01",
         std::vector<kds::value_cell>(kds::max_cells, absent), kds::max_cells + 1, false},
    };
    for (const control_case &c : cases) {
        const planted_line l(c.text, c.cells, c.count);
        EXPECT_EQ(l.library_says(), c.holds) << c.what;
        EXPECT_EQ(l.each_cell_says(), c.holds) << c.what;
    }
    kds::report_line without_records{};
    EXPECT_FALSE(kds::values_hold_controls(without_records.text, without_records.length, without_records.records));
}

// The look four cells at a time gives the answer of every cell looked at, on lines of
// every shape: any number of cells (past the most recorded too), present or absent,
// reaching past the line's end.
TEST(TextOutput, ControlLookAgreesWithTheLibraryOnManyLines) {
    std::mt19937 random(20240611);
    const std::string bytes = std::string("a -~\xa0\x1f\x20\x7e\x7f\x9f\r\n", 12);
    unsigned found = 0, tried = 0;
    for (; tried < 20000; ++tried) {
        std::string text(random() % 48, 'x');
        for (char &c : text) c = random() % 8 == 0 ? bytes[random() % bytes.size()] : 'x';
        std::vector<kds::value_cell> cells(random() % (kds::max_cells + 1));
        for (kds::value_cell &c : cells)
            c = cell(static_cast<uint16_t>(random() % 50), static_cast<uint16_t>(random() % 8), random() % 6 == 0);
        const unsigned count = static_cast<unsigned>(cells.size()) + (random() % 10 == 0 ? random() % 8 : 0);
        const planted_line l(text, cells, std::min<unsigned>(count, 255));
        ASSERT_EQ(l.library_says(), l.each_cell_says()) << "line " << tried;
        found += l.library_says();
    }
    // Both answers are given often enough to mean something.
    EXPECT_GT(found, tried / 10);
    EXPECT_LT(found, tried - tried / 10);
}

// The text written to a scratch file through a text output.
struct written {
    std::FILE *file = std::tmpfile();
    ~written() {
        if (file != nullptr) std::fclose(file);
    }
    std::string text() const {
        std::string all;
        char buf[4096];
        std::size_t n;
        std::rewind(file);
        while ((n = std::fread(buf, 1, sizeof buf, file)) > 0) all.append(buf, n);
        return all;
    }
};

// Puts of every size, around and across the block, come out whole and in order, in every
// form, whether the block is new or taken from room the run held.
TEST(TextOutput, EveryPutComesOutWholeAcrossBlocks) {
    std::string text;
    std::vector<std::size_t> puts;
    for (std::size_t size : {1u, 100u, 16383u, 1u, 16384u, 16385u, 40000u, 7u}) {
        for (std::size_t i = 0; i < size; ++i) text += i % 61 == 60 ? '\n' : i % 61 == 59 ? '\r' : char('A' + i % 26);
        puts.push_back(size);
    }
    struct form_case {
        text_form form;
        std::string expected;
    };
    std::string utf8;
    std::size_t at = 0;
    for (std::size_t n : puts) {
        kds_cli::append_utf8_lines(utf8, reinterpret_cast<const uint8_t *>(text.data() + at), n);
        at += n;
    }
    const form_case forms[] = {{text_form::report_bytes, text}, {text_form::utf8_lines, utf8},
                               {text_form::terminal_bytes, text}};
    for (const form_case &f : forms)
        for (std::size_t room : {std::size_t{0}, std::size_t{100}, std::size_t{20000}}) {
            written file;
            ASSERT_NE(file.file, nullptr);
            kds_cli::text_output out;
            kds_cli::start_text_output(out, fileno(file.file), f.form, std::string(room, 'z'));
            at = 0;
            for (std::size_t n : puts) {
                kds_cli::put_text(out, reinterpret_cast<const uint8_t *>(text.data() + at), n);
                at += n;
            }
            ASSERT_TRUE(kds_cli::finish_text_output(out));
            EXPECT_TRUE(file.text() == f.expected) << int(f.form) << " room " << room;
        }
}

TEST(TextOutput, AFailedWriteEndsTheOutputWithItsReason) {
    kds_cli::text_output out;
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    kds_cli::start_text_output(out, full, text_form::report_bytes);
    const std::string line(40000, 'x');
    kds_cli::put_text(out, reinterpret_cast<const uint8_t *>(line.data()), line.size());
    EXPECT_TRUE(out.failed);
    EXPECT_EQ(out.reason, ENOSPC);
    EXPECT_FALSE(kds_cli::finish_text_output(out));
    close(full);
}

}  // namespace
