// The report file and its output buffer: the flush rule, whole-line writes, the order
// of bytes that bypass the line buffer, write failures and the bounded line buffer.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "delta/delta_steps.h"
#include "elements/elements.h"
#include "output/line_buffer.h"
#include "output/report_file.h"
#include "test_support.h"
#include "file_text.h"

namespace {

std::string temp_path(const char *tag) {
    return testing::TempDir() + "kds_" + tag + "_" + testing::UnitTest::GetInstance()->current_test_info()->name();
}

using kds_test::read_file;

// Compose a line of n bytes: n - 2 letters and CR LF.
void compose(kds::run_state &rs, unsigned n, char letter) {
    rs.line_len = 0;
    for (unsigned i = 0; i + 2 < n; ++i) kds::put_char(rs, static_cast<uint8_t>(letter));
    kds::end_line(rs);
}

TEST(OutputBuffer, FlushesBeforeAnAppendThatWouldReach32768) {
    struct boundary_case {
        unsigned before;     // fill count before the append
        unsigned length;     // bytes appended
        unsigned fill_after; // fill count after it
    };
    const boundary_case cases[] = {
        {32767 - 100, 100, 32767},  // reaches 32767: no flush
        {32768 - 100, 100, 100},    // would reach 32768: flush first
        {32000, 135, 32135},
    };
    for (const boundary_case &c : cases) {
        kds::run_state rs{};
        std::string path = temp_path("flush");
        ASSERT_TRUE(kds::open_report_file(rs, path.c_str()));
        rs.out.fill = static_cast<uint16_t>(c.before);
        compose(rs, c.length, 'x');
        kds::emit_line(rs);
        EXPECT_EQ(rs.out.fill, c.fill_after) << c.before << "+" << c.length;
        kds::close_report_file(rs);
    }
}

TEST(OutputBuffer, FullBufferFlushesOnTheNextAppendOfAnyKind) {
    kds::run_state rs{};
    std::string path = temp_path("full");
    ASSERT_TRUE(kds::open_report_file(rs, path.c_str()));
    rs.out.fill = 32767;
    kds::put_raw_char(rs, 'a');
    EXPECT_EQ(rs.out.fill, 1);
    kds::close_report_file(rs);
}

TEST(OutputBuffer, LongReportIsWrittenInWholeLines) {
    kds::run_state rs{};
    std::string path = temp_path("long");
    ASSERT_TRUE(kds::open_report_file(rs, path.c_str()));
    std::string expected;
    for (unsigned i = 0; i < 1000; ++i) {
        compose(rs, 100, static_cast<char>('a' + i % 26));
        kds::emit_line(rs);
        expected += std::string(98, static_cast<char>('a' + i % 26)) + "\r\n";
        // The buffer never holds a partial line: its fill is a multiple of the line length
        // since the last flush.
        ASSERT_EQ(rs.out.fill % 100, 0u);
    }
    kds::emit_line(rs);  // emitting again without composing repeats the line
    expected += expected.substr(expected.size() - 100);
    EXPECT_TRUE(kds::close_report_file(rs));
    EXPECT_EQ(read_file(path), expected);
}

// The delta report's bytes keep their order and, like report lines, reach the file in
// blocks: a lost line waits in out_buf with the rest.
TEST(OutputBuffer, DeltaBytesKeepTheirOrderInOutBuf) {
    kds::run_state rs{};
    std::string path = temp_path("order");
    ASSERT_TRUE(kds::open_report_file(rs, path.c_str()));
    kds::put_raw_bytes(rs, reinterpret_cast<const uint8_t *>("one\r\n"), 5);
    kds::write_lost_line(rs, reinterpret_cast<const uint8_t *>("two\r\n"), 5);
    kds::put_raw_char(rs, '3');
    EXPECT_EQ(rs.out.fill, 14);
    EXPECT_EQ(read_file(path), "");
    EXPECT_TRUE(kds::close_report_file(rs));
    EXPECT_EQ(read_file(path), "one\r\n-- two\r\n3");
}

TEST(OutputBuffer, OpenFailsInAMissingDirectoryAndTruncatesAnExistingFile) {
    kds::run_state rs{};
    EXPECT_FALSE(kds::open_report_file(rs, "/nonexistent-directory/report.txt"));
    EXPECT_FALSE(kds::open_report_file(rs, nullptr));
    std::string path = temp_path("trunc");
    std::ofstream(path) << "old content that is longer";
    ASSERT_TRUE(kds::open_report_file(rs, path.c_str()));
    kds::put_raw_char(rs, 'n');
    EXPECT_TRUE(kds::close_report_file(rs));
    EXPECT_EQ(read_file(path), "n");
}

TEST(OutputBuffer, AFailedWriteIsReportedAtClose) {
    kds::run_state rs{};
    ASSERT_TRUE(kds::open_report_file(rs, "/dev/full"));
    compose(rs, 50, 'z');
    kds::emit_line(rs);
    EXPECT_FALSE(kds::close_report_file(rs));
}

// A report line takes at most 133 characters before its line end: what is written past
// them is dropped, while the line end is kept and the next line starts whole.
TEST(LineBuffer, LineIsCutAtItsWidthAndKeepsItsEnd) {
    kds::run_state rs{};
    kds::put_spaces(rs, 0);
    EXPECT_EQ(rs.line_len, 0);
    const uint8_t ten[] = "0123456789";
    kds::put_spaces(rs, 125);
    EXPECT_EQ(kds::put_bytes(rs, ten, 10), 8);
    kds::put_char(rs, 'x');
    kds::put_spaces(rs, 1);
    EXPECT_EQ(rs.line_len, kds::line_width);
    kds::end_line(rs);
    EXPECT_EQ(kds::put_bytes(rs, ten, 10), 10);
    kds::end_line(rs);
    kds::end_line(rs);
    EXPECT_EQ(kds_test::line(rs), std::string(125, ' ') + "01234567\r\n0123456789\r\n\r\n");
    EXPECT_EQ(kds::pad_count(20, 25), 0);
    EXPECT_EQ(kds::pad_count(20, 5), 15);
}

// However many full lines a text holds, every write stays within the line buffer, and
// the last bytes of the buffer are kept for the line ends that close the text.
TEST(LineBuffer, WritesStayWithinTheBuffer) {
    kds::run_state rs{};
    for (int line = 0; line < 3; ++line) {
        kds::put_spaces(rs, 200);
        kds::end_line(rs);
    }
    const unsigned second = kds::line_capacity - kds::line_end_room - (kds::line_width + 2);
    EXPECT_EQ(kds_test::line(rs), std::string(133, ' ') + "\r\n" + std::string(second, ' ') + "\r\n\r\n");
    for (int i = 0; i < 3; ++i) kds::end_line(rs);
    kds::put_char(rs, 'x');
    EXPECT_EQ(rs.line_len, kds::line_capacity);
    EXPECT_EQ(kds_test::line(rs).substr(kds::line_capacity - 7), " \r\n\r\n\r\n");
}

#ifdef KDS_LINE_CANARY
// A fault that writes past the line buffer, through a pointer as a writer that forgot
// its bound would: the bytes land in the run-state record, where AddressSanitizer does
// not look.
[[gnu::noinline]] void write_past_buffer(uint8_t *line, unsigned from, unsigned count) {
    for (unsigned i = 0; i < count; ++i) line[from + i] = 'x';
}

// The checked builds find such a write after the line, and before a side of the delta
// is restored over the record; a fresh record carries an intact canary again.
TEST(LineBufferDeathTest, WritePastTheBufferStopsTheRun) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    kds_test::image img("");
    struct fault_case {
        const char *what;
        void (*fault)(kds::run_state &);
        void (*next_step)(kds::run_state &);
    };
    const fault_case cases[] = {
        {"one byte past the buffer, then the next line",
         [](kds::run_state &rs) { write_past_buffer(rs.line_buf, kds::line_capacity, 1); },
         [](kds::run_state &rs) { kds::render_element_line(rs); }},
        {"a line composed past the buffer, then the line kept",
         [](kds::run_state &rs) {
             write_past_buffer(rs.line_buf, rs.line_len, kds::line_capacity + 4 - rs.line_len);
             rs.line_len = kds::line_capacity + 4;
         },
         [](kds::run_state &rs) { kds::check_line_canary(rs); }},
    };
    for (const fault_case &c : cases) {
        SCOPED_TRACE(c.what);
        kds::run_state rs = kds_test::prepared_run();
        kds_test::place_cursor(rs, 17, 0);
        kds::render_element_line(rs);  // an intact record passes
        c.fault(rs);
        EXPECT_DEATH(c.next_step(rs), "write past the line buffer");
        rs = kds::run_state{};
        kds::prepare_run(rs, 0);
        kds_test::place_cursor(rs, 17, 0);
        c.next_step(rs);
    }
}
#else
TEST(LineBufferDeathTest, WritePastTheBufferStopsTheRun) {
    GTEST_SKIP() << "the canary after the line buffer is built in the checked builds only (--sanitize, fuzzing)";
}
#endif

}  // namespace
