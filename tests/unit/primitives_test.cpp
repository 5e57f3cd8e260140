// Value conversion primitives: two-digit fields, dates and times, aligned numbers,
// digit buffers, packed digit strings, call numbers, amounts and port numbers. The test
// text library holds "," for text 416 (the decimal separator) and "P" for text 417 (the
// character of digit code 13).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "formatters/primitives.h"
#include "output/line_buffer.h"
#include "test_support.h"

namespace {

using kds::run_state;
using kds_test::image;
using kds_test::line;
using kds_test::prepared_run;

std::string text_of(const uint8_t *p, std::size_t n) { return std::string(reinterpret_cast<const char *>(p), n); }

// ---------------------------------------------------------------------------------------
// Two-digit fields, dates and times

TEST(TwoDigits, TensIsOrNotAdditionAndZeroBlanking) {
    struct row {
        unsigned v;
        uint8_t sep;
        unsigned keep_zero;
        const char *expected;
    };
    const row rows[] = {
        {7, 0xFF, 0, " 7"},      {7, 0xFF, 1, "07"},      {0, '.', 0, " 0."},
        {0, ':', 1, "00:"},      {42, 0xFF, 0, "42"},     {99, '-', 0, "99-"},
        {100, 0xFF, 0, ":0"},    {105, 0xFF, 1, ":5"},    {159, 0xFF, 0, "?9"},
        {160, 0xFF, 0, " 0"},    {160, 0xFF, 1, "00"},    {176, 0xFF, 0, "16"},
        {189, 0xFF, 0, "29"},    {255, 0xFF, 0, "95"},    {256 + 7, 0xFF, 0, " 7"},  // low 8 bits
        {7, 0xFF, 0x100, " 7"},  // only the low byte of keep_zero counts
    };
    for (const row &r : rows) {
        run_state rs = prepared_run();
        kds::put_two_digits(rs, r.v, r.sep, r.keep_zero);
        EXPECT_EQ(line(rs), r.expected) << "v " << r.v << " keep_zero " << r.keep_zero;
    }
}

TEST(DateAndTime, DateOrderFollowsTable9) {
    struct row {
        const char *body;
        const char *expected;
    };
    const row rows[] = {
        {"", "05.07.98"},                 // no table 9: day first
        {"rec 9 - - w 41\n", "07.05.98"}, // month first
        {"rec 9 - - w 40\n", "05.07.98"},
        {"rec 9 - - w 0x0129\n", "05.07.98"},  // the whole word must be 41
        {"rec 9 - - b 41\n", "07.05.98"},      // a record of one byte: the high byte reads as 0
    };
    const uint8_t d[3] = {98, 7, 5};
    for (const row &r : rows) {
        image img(r.body);
        run_state rs = prepared_run();
        kds_test::dirty_stack(0xFF);
        kds::put_date(rs, d);
        EXPECT_EQ(line(rs), r.expected) << r.body;
    }
}

TEST(DateAndTime, TimeKeepsLeadingZeros) {
    image img("");
    const uint8_t t1[3] = {9, 5, 0};
    const uint8_t t2[3] = {23, 59, 10};
    run_state rs = prepared_run();
    kds::put_time(rs, t1);
    kds::put_time(rs, t2);
    EXPECT_EQ(line(rs), "09:05:0023:59:10");
}

// ---------------------------------------------------------------------------------------
// Numbers in a width

TEST(AlignedNumbers, ByteNumber) {
    struct row {
        unsigned v;
        uint8_t width, align;
        std::string expected;
    };
    const row rows[] = {
        {0, 3, 1, "0  "},     {12, 3, 0, " 12"},  {12, 3, 5, "   "},  {12, 3, 2, "   "},
        {255, 3, 0, "255"},   {100, 5, 1, "100  "}, {105, 4, 0, " 105"},
        {256 + 5, 2, 0, " 5"},  // low 8 bits
        {123, 2, 0, "123"},     // width below the digits: no padding
        {123, 1, 1, "123"},   {7, 0, 5, ""},
    };
    for (const row &r : rows) {
        run_state rs = prepared_run();
        kds::put_byte_number(rs, r.v, r.width, r.align);
        EXPECT_EQ(line(rs), r.expected) << "v " << r.v << " width " << +r.width << " align " << +r.align;
    }
}

TEST(AlignedNumbers, WordNumber) {
    struct row {
        unsigned v;
        uint8_t width, align, digits;
        std::string expected;
    };
    const row rows[] = {
        {7, 5, 2, 5, "00007"},
        {65535, 40, 1, 3, "535" + std::string(37, ' ')},
        {1234, 5, 0, 3, "  234"},
        {1005, 4, 0, 3, "   5"},  // the kept places 005 lose their leading zeros
        {0, 3, 0, 5, "  0"},
        {7, 3, 5, 5, "   "},
        {7, 3, 3, 5, "   "},
        {12345, 2, 0, 9, "12345"},   // digits capped at 5; width below the digits
        {12345, 2, 2, 5, "12345"},   // zero fill with nothing to fill
        {65536 + 3, 2, 1, 5, "3 "},  // low 16 bits
        {10000, 6, 2, 5, "010000"},
        {42, 3, 1, 0, "2  "},        // 0 digits shows one place
    };
    for (const row &r : rows) {
        run_state rs = prepared_run();
        kds::put_word_number(rs, r.v, r.width, r.align, r.digits);
        EXPECT_EQ(line(rs), r.expected) << "v " << r.v << " width " << +r.width << " align " << +r.align
                                        << " digits " << +r.digits;
    }
}

TEST(AlignedNumbers, ZerosAndWritesStopAtTheLineEnd) {
    run_state rs = prepared_run();
    kds::put_zeros(rs, 3);
    EXPECT_EQ(line(rs), "000");
    kds::put_spaces(rs, 128);
    kds::put_word_number(rs, 1234, 10, 2, 5);
    EXPECT_EQ(rs.line_len, kds::line_width);
    EXPECT_EQ(line(rs), "000" + std::string(128, ' ') + "00");
}

// ---------------------------------------------------------------------------------------
// Decimal and hexadecimal digit buffers

TEST(DigitBuffers, DecimalDigitsAndTheirCount) {
    struct row {
        uint32_t v;
        bool byte;
        std::string digits;
    };
    const row rows[] = {
        {0, false, "0"},    {7, false, "7"},      {4294967295u, false, "4294967295"}, {1000, false, "1000"},
        {0x1FF, true, "255"}, {0x100, true, "0"}, {0x10A, true, "10"},
    };
    for (const row &r : rows) {
        uint8_t buf[16];
        std::memset(buf, 'x', sizeof buf);
        if (r.byte)
            kds::byte_to_decimal_digits(r.v, buf, 0xFF);
        else
            kds::to_decimal_digits(r.v, buf, 0xFF);
        uint8_t n = kds::find_byte(buf, 0xFF);
        EXPECT_EQ(text_of(buf, n), r.digits) << r.v;
        EXPECT_EQ(buf[n + 1], 'x') << r.v;  // nothing written past the terminator
    }
}

TEST(DigitBuffers, HexDigits) {
    struct row {
        uint32_t v;
        unsigned n;
        const char *buffer;  // all 10 bytes, 'x' where nothing is written
    };
    const row rows[] = {
        {0xA5, 4, "00A5xxxxxx"}, {0xDEADBEEF, 8, "DEADBEEFxx"}, {0x12345, 2, "45xxxxxxxx"},
        {0xA5, 9, "xxxxxxxxxx"}, {0xA5, 0, "xxxxxxxxxx"},  {0, 1, "0xxxxxxxxx"},
    };
    for (const row &r : rows) {
        uint8_t buf[10];
        std::memset(buf, 'x', sizeof buf);
        kds::to_hex_digits(r.v, buf, r.n);
        EXPECT_EQ(text_of(buf, sizeof buf), r.buffer) << std::hex << r.v << " n " << r.n;
    }
}

// ---------------------------------------------------------------------------------------
// Packed digit strings

// The same pairs in byte layout and in element layout (high bytes set, to be ignored).
struct packed {
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> elements() const {
        std::vector<uint8_t> e;
        for (uint8_t b : bytes) e.insert(e.end(), {b, 0xA7});
        return e;
    }
};

TEST(PackedDigits, UnpackBothLayouts) {
    struct row {
        std::vector<uint8_t> pairs;
        unsigned n;
        std::vector<uint8_t> codes;  // with the end code
    };
    const row rows[] = {
        {{0x12, 0x3F}, 5, {1, 2, 3, 15}},
        {{0x12, 0x34, 0x56}, 2, {1, 2, 3, 4, 15}},
        {{0x12, 0x34, 0x56}, 1, {1, 2, 15}},
        {{0xF0}, 1, {15}},
        {{0xFF}, 1, {15}},
        {{0x12, 0xF3}, 2, {1, 2, 15}},  // a high nibble 15 ends before the low one
        {{0xAB, 0xCD, 0xE0}, 3, {10, 11, 12, 13, 14, 0, 15}},
        {{0x12}, 0, {15}},
    };
    for (const row &r : rows) {
        packed p{r.pairs};
        for (bool elements : {false, true}) {
            std::vector<uint8_t> src = elements ? p.elements() : p.bytes;
            uint8_t dst[16];
            std::memset(dst, 0xEE, sizeof dst);
            uint8_t count = elements ? kds::unpack_word_digit_pairs(src.data(), dst, r.n)
                                     : kds::unpack_digit_pairs(src.data(), dst, r.n);
            std::vector<uint8_t> expected = r.codes;
            expected.resize(sizeof dst, 0xEE);
            EXPECT_EQ(count, r.codes.size() - 1) << "n " << r.n << (elements ? " elements" : " bytes");
            EXPECT_EQ(std::vector<uint8_t>(dst, dst + sizeof dst), expected)
                << "n " << r.n << (elements ? " elements" : " bytes");
        }
    }
}

TEST(PackedDigits, RenderCodesAsCharacters) {
    image img("");
    run_state rs = prepared_run();
    struct row {
        std::vector<uint8_t> pairs;
        const char *expected;
    };
    const row rows[] = {
        {{0xB1, 0x2F}, "*12"},
        {{0xAB, 0xCE, 0xFF}, "0*# "},
        {{0xD1, 0xFF}, "P1"},  // code 13: first character of text 417
        {{0x47, 0x11, 0xFF}, "4711"},
        {{0xF0}, ""},
        {{0x09, 0x87}, "0987"},  // no end code within n
    };
    for (const row &r : rows) {
        packed p{r.pairs};
        for (bool elements : {false, true}) {
            std::vector<uint8_t> src = elements ? p.elements() : p.bytes;
            unsigned n = static_cast<unsigned>(r.pairs.size());
            uint8_t dst[16];
            std::memset(dst, 0xEE, sizeof dst);
            uint8_t count = elements ? kds::render_word_digit_pairs(rs, src.data(), dst, n)
                                     : kds::render_digit_pairs(rs, src.data(), dst, n);
            EXPECT_EQ(text_of(dst, count), r.expected) << (elements ? "elements" : "bytes");
            EXPECT_EQ(dst[count], 0) << "the end code becomes a zero byte";
            EXPECT_EQ(dst[count + 1], 0xEE);
        }
    }
}

// Code 13 takes one character of text 417 through a copy of length 1: an empty text
// puts its end byte there, and the byte after it is left as it was.
TEST(PackedDigits, CodeThirteenWithAnEmptyText417) {
    image img("rec 10 0 - w 1\n");  // language 1: text 417 is empty
    run_state rs = prepared_run();
    const uint8_t src[] = {0xD1, 0xFF};
    uint8_t dst[8];
    std::memset(dst, 0xEE, sizeof dst);
    EXPECT_EQ(kds::render_digit_pairs(rs, src, dst, 2), 2);
    EXPECT_EQ(std::vector<uint8_t>(dst, dst + 4), (std::vector<uint8_t>{0, '1', 0, 0xEE}));
}

TEST(PackedDigits, AppendStopsAtTheLineEnd) {
    image img("");
    packed p{{0x12, 0x34, 0x56, 0x7F}};
    run_state rs = prepared_run();
    EXPECT_EQ(kds::append_digit_pairs(rs, p.bytes.data(), 4), 7);
    std::vector<uint8_t> e = p.elements();
    EXPECT_EQ(kds::append_word_digit_pairs(rs, e.data(), 2), 4);
    EXPECT_EQ(line(rs), "12345671234");
    kds::put_spaces(rs, 120);
    EXPECT_EQ(kds::append_word_digit_pairs(rs, e.data(), 4), 2);
    EXPECT_EQ(rs.line_len, kds::line_width);
    EXPECT_EQ(line(rs).substr(131), "12");
}

// ---------------------------------------------------------------------------------------
// Call numbers

TEST(CallNumber, CutAndAligned) {
    image img(R"(
rec 56 5 - digits "4711"
rec 56 6 - digits "12345678"
rec 56 7 - count 1 w 0x12 0x34 0xFF   # read count 1: one element more is rendered
rec 56 8 - w 0x12 0x34                # no end code: the element past the record ends it
rec 56 9 - digits "*~#"
)");
    struct row {
        uint16_t index;
        uint8_t width, align;
        const char *expected;
    };
    const row rows[] = {
        {5, 6, 1, "4711  "}, {5, 6, 0, "  4711"}, {5, 6, 2, ""},        {5, 6, 9, ""},
        {6, 6, 1, "123456"}, {6, 6, 0, "123456"}, {5, 3, 0, "471"},     {5, 0, 1, ""},
        {7, 6, 1, "1234  "}, {8, 6, 1, "1234  "}, {9, 4, 0, " *P#"},
        {3, 6, 1, "      "},  // no record: only the spaces of the width
        {3, 6, 0, "      "},  {3, 6, 2, ""},
    };
    for (const row &r : rows) {
        run_state rs = prepared_run();
        kds::put_call_number(rs, r.index, r.width, r.align);
        EXPECT_EQ(line(rs), r.expected) << "index " << r.index << " width " << +r.width << " align " << +r.align;
    }
}

// ---------------------------------------------------------------------------------------
// Amounts

TEST(Amount, FieldScalingAndBlanking) {
    struct row {
        const char *body;  // table 750: stored decimal places
        uint32_t amount;
        uint8_t positions, decimals;
        const char *expected;
    };
    const row rows[] = {
        // unscaled: no table 750
        {"", 12345, 10, 1, "     123,45"},
        {"", 5, 10, 1, "       0,05"},
        {"", 0, 10, 1, "       0,00"},
        {"", 0, 11, 0, "          0"},
        {"", 4294967295u, 11, 0, " 4294967295"},
        {"", 100000, 11, 0, "     100000"},
        // s = 0
        {"rec 750 - - w 0\n", 123, 10, 1, "     123,00"},
        {"rec 750 - - w 0\n", 123, 11, 0, "        123"},
        {"rec 750 - - w 0\n", 4294967295u, 10, 1, "94967295,00"},  // 429496729500 beyond 32 bits
        // s = 1
        {"rec 750 - - w 1\n", 1234, 10, 1, "     123,40"},
        {"rec 750 - - w 1\n", 1234, 11, 0, "        123"},
        {"rec 750 - - w 1\n", 1235, 11, 0, "        124"},
        {"rec 750 - - w 1\n", 4294967295u, 11, 0, "  429496730"},  // the rounding carries past 32 bits
        // s = 2
        {"rec 750 - - w 2\n", 12345, 10, 1, "     123,45"},
        {"rec 750 - - w 2\n", 12349, 11, 0, "        123"},
        {"rec 750 - - w 2\n", 12350, 11, 0, "        124"},
        // s = 3
        {"rec 750 - - w 3\n", 12344, 10, 1, "      12,34"},
        {"rec 750 - - w 3\n", 12345, 10, 1, "      12,35"},
        {"rec 750 - - w 3\n", 12499, 11, 0, "         12"},
        {"rec 750 - - w 3\n", 12500, 11, 0, "         13"},
        {"rec 750 - - w 3\n", 499, 11, 0, "          0"},
        // other s, or 0xFF in the low byte: unscaled
        {"rec 750 - - w 4\n", 12345, 10, 1, "     123,45"},
        {"rec 750 - - w 0xFF\n", 12345, 11, 0, "      12345"},
        {"rec 750 - - w 0x01FF\n", 12345, 11, 0, "      12345"},
        // a record of one byte: the high byte of element 0 reads as 0
        {"rec 750 - - b 2\n", 12350, 11, 0, "        124"},
    };
    for (const row &r : rows) {
        image img(r.body);
        run_state rs = prepared_run();
        uint8_t dst[16];
        std::memset(dst, 'x', sizeof dst);
        kds_test::dirty_stack(0xFF);
        kds::format_amount(rs, dst, r.amount, r.positions, r.decimals);
        EXPECT_EQ(text_of(dst, 11), r.expected) << r.body << r.amount;
        EXPECT_EQ(dst[11], 'x') << "no terminator";
    }
}

// ---------------------------------------------------------------------------------------
// Port numbers

TEST(PortNumber, SlotAndPortByModuleType) {
    struct row {
        const char *body;
        uint16_t expected;
    };
    // Index 1: slot 3, P = 4, Q = 1 unless the row says otherwise.
    const row rows[] = {
        {"rec 425 1 - w 3 4 1\nrec 424 3 - w 1\n", 310},
        {"rec 425 1 - w 3 4 0\nrec 424 3 - w 144\n", 309},
        {"rec 425 1 - w 3 4 2\nrec 424 3 - w 16\n", 309},  // only Q = 1 takes the second port
        {"rec 425 1 - w 3 4 1\nrec 424 3 - w 3\n", 302},
        {"rec 425 1 - w 3 4 1\nrec 424 3 - w 226\n", 302},
        {"rec 425 1 - w 3 4 1\nrec 424 3 - w 0\n", 305},
        {"rec 425 1 - w 3 4 1\nrec 424 3 - w 227\n", 305},
        {"rec 425 1 - w 3 4 1\nrec 424 3 - w 0x0101\n", 305},  // the whole element is the type
        {"rec 425 1 - w 0x0103 0x0504 0x0201\nrec 424 3 - w 1\n", 310},  // low bytes only
        {"rec 425 1 - w 6 31 0\nrec 424 6 - w 0\n", 632},
        {"rec 425 1 - w 255 255 1\nrec 424 255 - w 1\n", 26012},  // 100 x 255 + 511 + 1
        // short records: what they do not hold reads as 0, also after the longer table-425 record
        {"rec 425 1 - w 3 4\nrec 424 3 - w 3\n", 301},
        {"rec 425 1 - w 0x0103 4 1\nrec 424 3 - b 1\n", 310},
        // failures
        {"rec 424 3 - w 1\n", 0xFFFF},
        {"rec 425 1 - w 0xFFFF 4 1\nrec 424 255 - w 1\n", 0xFFFF},
        {"rec 425 1 - w 3 4 1\n", 0xFFFF},
    };
    for (const row &r : rows) {
        image img(r.body);
        kds_test::dirty_stack(0xFF);
        EXPECT_EQ(kds::port_number(1), r.expected) << r.body;
    }
}

// Every module type of each kind, and the types beside them: slot 3, P = 4, Q = 1.
TEST(PortNumber, EveryModuleTypeOfEachKind) {
    struct kind {
        const char *what;
        std::vector<uint16_t> types;
        uint16_t expected;
    };
    const kind kinds[] = {
        {"two ports per P, the second for Q = 1", {1, 2, 5, 6, 16, 134, 136, 142, 144}, 310},
        {"the port is Q", {3, 4, 146, 152, 226}, 302},
        {"the port is P", {7, 15, 17, 133, 135, 137, 141, 143, 145, 147, 151, 153, 225}, 305},
    };
    for (const kind &k : kinds) {
        for (uint16_t type : k.types) {
            image img("rec 425 1 - w 3 4 1\nrec 424 3 - w " + std::to_string(type) + "\n");
            EXPECT_EQ(kds::port_number(1), k.expected) << k.what << ": module type " << type;
        }
    }
}

}  // namespace
