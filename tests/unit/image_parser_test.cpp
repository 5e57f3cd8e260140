// Image files and the database functions that serve them: the bytes and read count of
// every item, keyed reads, the other statements, the selection of an image, and the
// faults the reader rejects with their file name and line.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "test_support.h"

namespace {

using bytes = std::vector<uint8_t>;

constexpr uint8_t fill = 0xEE;  // what a buffer holds before a read

std::string repeated(const char *s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

// A buffer of 512 fill bytes, as large as the print library's record buffers.
struct record_buffer {
    uint8_t data[kds::max_record_bytes];
    record_buffer() { std::memset(data, fill, sizeof data); }
    bool untouched() const {
        for (uint8_t b : data)
            if (b != fill) return false;
        return true;
    }
};

// ---------------------------------------------------------------------------------
// Items: the bytes each one adds to a record and the read count db_rddtb returns.

struct item_case {
    std::string statement;
    int table;
    uint16_t idx1, idx2;
    bytes expected;
    int count;
};

TEST(ImageRecords, ItemsGiveTheirBytesAndReadCount) {
    const item_case cases[] = {
        {"rec 10 0 - w 1", 10, 0, 0xFFFF, {0x01, 0x00}, 1},
        {"rec 10 0 - w 0x1234 65535", 10, 0, 0xFFFF, {0x34, 0x12, 0xFF, 0xFF}, 2},
        {"rec 12 3 - b 1 2 0xFF", 12, 3, 0xFFFF, {0x01, 0x02, 0xFF}, 2},  // 3 bytes: 2 elements
        {"rec 56 5 - digits \"4711\"", 56, 5, 0xFFFF, {0x47, 0x00, 0x11, 0x00, 0xFF, 0x00}, 3},
        {"rec 56 6 - digits \"071\"", 56, 6, 0xFFFF, {0x07, 0x00, 0x1F, 0x00}, 2},
        {"rec 56 7 - digits \"*#~ 0\"", 56, 7, 0xFFFF, {0xBC, 0x00, 0xDE, 0x00, 0x0F, 0x00}, 3},
        {"rec 56 8 - digits \"\"", 56, 8, 0xFFFF, {0xFF, 0x00}, 1},
        {"rec 373 2 - bdigits \"0711123\"", 373, 2, 0xFFFF, {0x07, 0x11, 0x12, 0x3F}, 2},
        {"rec 373 3 - bdigits \"12\"", 373, 3, 0xFFFF, {0x12, 0xFF}, 1},
        {"rec 55 5 - chars \"Ab\"", 55, 5, 0xFFFF, {0x41, 0x00, 0x62, 0x00}, 2},
        {"rec 55 6 - bchars \"Abc\"", 55, 6, 0xFFFF, {0x41, 0x62, 0x63}, 2},
        {R"(rec 55 7 - bchars "\"\\\x41\xfF#")", 55, 7, 0xFFFF, {0x22, 0x5C, 0x41, 0xFF, 0x23}, 3},
        // UTF-8 characters are stored as their ISO 8859-1 byte; escapes stay the bytes they name.
        {"rec 55 8 - chars \"M\u00fcller\"", 55, 8, 0xFFFF, {'M', 0, 0xFC, 0, 'l', 0, 'l', 0, 'e', 0, 'r', 0}, 6},
        {"rec 55 9 - bchars \"Gr\u00fc\u00dfe \u00a0\u00ff\u0080\"", 55, 9, 0xFFFF,
         {'G', 'r', 0xFC, 0xDF, 'e', ' ', 0xA0, 0xFF, 0x80}, 5},
        {"rec 55 10 - bchars \"\\xC3\\xBC\u00fc\"", 55, 10, 0xFFFF, {0xC3, 0xBC, 0xFC}, 2},
        {"rec 8 - - u32 4294967295", 8, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF}, 2},
        {"rec 74 - - u32 0x01020304", 74, 0xFFFF, 0xFFFF, {0x04, 0x03, 0x02, 0x01}, 2},
        // Items follow each other in the order written.
        {"rec 20 1 - w 1 b 2 chars \"x\" u32 5", 20, 1, 0xFFFF, {1, 0, 2, 'x', 0, 5, 0, 0, 0}, 5},
        // Both indexes, the no-index mark written as 65535, and no items at all.
        {"rec 121 3 2 w 9", 121, 3, 2, {0x09, 0x00}, 1},
        {"rec 9 65535 - w 4", 9, 0xFFFF, 0xFFFF, {0x04, 0x00}, 1},
        {"rec 49 1 - count 1", 49, 1, 0xFFFF, {}, 1},
        // count replaces the read count; the bytes are still copied.
        {"rec 373 4 - count 7 digits \"1\"", 373, 4, 0xFFFF, {0x1F, 0x00}, 7},
        {"rec 49 2 - count 256 w 1", 49, 2, 0xFFFF, {0x01, 0x00}, 256},
        {"rec 49 3 - count 0 w 3", 49, 3, 0xFFFF, {0x03, 0x00}, 0},
        // Numbers end at a blank or a comment, and may carry leading zeros.
        {"rec\t10 007\t- w 1\t00012#three", 10, 7, 0xFFFF, {0x01, 0x00, 0x0C, 0x00}, 2},
        // The largest record: 512 bytes, 256 elements.
        {"rec 9 - - b" + repeated(" 7", 512), 9, 0xFFFF, 0xFFFF, bytes(512, 7), 256},
    };
    for (const item_case &c : cases) {
        SCOPED_TRACE(c.statement);
        kds_test::image img(c.statement);
        record_buffer buf;
        EXPECT_EQ(db_rddtb(c.table, c.idx1, c.idx2, buf.data), c.count);
        EXPECT_EQ(bytes(buf.data, buf.data + c.expected.size()), c.expected);
        if (c.expected.size() < sizeof buf.data) {
            EXPECT_EQ(buf.data[c.expected.size()], fill) << "wrote past the record";
        }
    }
}

TEST(ImageRecords, MissingRecordReturnsZeroAndLeavesBufferUntouched) {
    kds_test::image img(R"(
rec 56 5 - digits "4711"
rec 121 3 2 w 9
key 83 7 b 1
device 5 1
relport 2 3 205
)");
    // A table that holds no record is answered without a probe; devices and port
    // conversions are no records of the table of their number.
    struct {
        int table;
        uint16_t idx1, idx2;
    } const misses[] = {
        {56, 6, 0xFFFF}, {56, 5, 0}, {57, 5, 0xFFFF}, {121, 3, 0xFFFF}, {121, 2, 3}, {-1, 5, 0xFFFF}, {0x10038, 5, 0xFFFF},
        {5, 0xFFFF, 0xFFFF}, {2, 3, 0xFFFF}, {7, 0xFFFF, 0xFFFF},
    };
    for (const auto &m : misses) {
        SCOPED_TRACE(testing::Message() << m.table << " " << m.idx1 << " " << m.idx2);
        record_buffer buf;
        EXPECT_EQ(db_rddtb(m.table, m.idx1, m.idx2, buf.data), 0);
        EXPECT_TRUE(buf.untouched());
    }
}

// ---------------------------------------------------------------------------------
// Keyed records of tables 83 and 238: found by the first word of the caller's buffer.

TEST(ImageRecords, KeyedReadsTakeTheKeyFromTheBuffer) {
    kds_test::image img(R"(
key 83 7 bdigits "0711"
key 83 8 b 0xFF
key 238 7 count 5 chars "A"
)");
    auto request = [](uint16_t key) {
        record_buffer buf;
        const uint16_t words[2] = {key, kds::key_marker};
        std::memcpy(buf.data, words, sizeof words);
        return buf;
    };

    record_buffer buf = request(7);
    EXPECT_EQ(db_rddtb(83, 0xFFFF, 0xFFFF, buf.data), 3);  // the bytes after byte 5
    EXPECT_EQ(bytes(buf.data, buf.data + 10), (bytes{0x07, 0x00, 0xFD, 0xFF, 0x00, 0x00, 0x07, 0x11, 0xFF, fill}));

    buf = request(8);  // the indexes do not choose the record
    EXPECT_EQ(db_rddtb(83, 7, 0, buf.data), 1);
    EXPECT_EQ(bytes(buf.data, buf.data + 8), (bytes{0x08, 0x00, 0xFD, 0xFF, 0x00, 0x00, 0xFF, fill}));

    buf = request(7);
    EXPECT_EQ(db_rddtb(238, 0xFFFF, 0xFFFF, buf.data), 5);
    EXPECT_EQ(bytes(buf.data, buf.data + 9), (bytes{0x07, 0x00, 0xFD, 0xFF, 0x00, 0x00, 'A', 0x00, fill}));

    for (auto [table, key] : {std::pair{83, 9}, {238, 8}}) {
        buf = request(static_cast<uint16_t>(key));
        const record_buffer before = buf;
        EXPECT_EQ(db_rddtb(table, 0xFFFF, 0xFFFF, buf.data), 0) << table << " key " << key;
        EXPECT_EQ(std::memcmp(buf.data, before.data, sizeof buf.data), 0) << table << " key " << key;
    }
}

// ---------------------------------------------------------------------------------
// Country, device types and port conversions.

TEST(ImageStations, CountryDevicesAndPortConversions) {
    kds_test::image img(R"(
country 358
device 5 1
device 0 0
phylog 2 1 3 17
phylog 2 1 4 none
relport 2 3 205
)");
    EXPECT_EQ(db_rddtb_country_code(), 358);  // callers take the low 8 bits
    EXPECT_EQ(db_rddtb_device_typ(5), 1);
    EXPECT_EQ(db_rddtb_device_typ(0), 0);
    EXPECT_EQ(db_rddtb_device_typ(6), 0xFF);

    uint16_t out[2] = {0xEEEE, 0xEEEE};
    EXPECT_EQ(db_calc_phy_to_log_port(2, 1, 3, out), 1);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 17);
    EXPECT_EQ(db_calc_phy_to_log_port(2, 1, 4, out), 1);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
    out[0] = out[1] = 0xEEEE;
    EXPECT_EQ(db_calc_phy_to_log_port(2, 3, 1, out), 0);
    EXPECT_EQ(db_calc_phy_to_log_port(-1, 1, 3, out), 0);
    EXPECT_EQ(out[0], 0xEEEE);
    EXPECT_EQ(out[1], 0xEEEE);

    EXPECT_EQ(db_calc_slot_relport_phyport(2, 3, out), 1);
    EXPECT_EQ(out[0], 205);
    EXPECT_EQ(db_calc_slot_relport_phyport(3, 2, out), 0);
    EXPECT_EQ(out[0], 0xFFFF);
}

TEST(ImageStations, DefaultsWithoutStatements) {
    kds_test::image img("rec 10 0 - w 1\n");
    EXPECT_EQ(db_rddtb_country_code(), 0);
    EXPECT_EQ(db_rddtb_device_typ(0), 0xFF);
}

// ---------------------------------------------------------------------------------
// Selection: set_db_ptr chooses the image of every following read.

TEST(ImageSelection, NullHandleFindsNothing) {
    kds_test::image img("rec 10 0 - w 1\ncountry 49\ndevice 0 1\nphylog 1 0 0 1\nrelport 1 0 100\n");
    set_db_ptr(nullptr);
    record_buffer buf;
    EXPECT_EQ(db_rddtb(10, 0, 0xFFFF, buf.data), 0);
    EXPECT_EQ(db_rddtb(83, 0xFFFF, 0xFFFF, buf.data), 0);
    EXPECT_TRUE(buf.untouched());
    EXPECT_EQ(db_rddtb_country_code(), 0);
    EXPECT_EQ(db_rddtb_device_typ(0), 0xFF);
    uint16_t out[2] = {0xEEEE, 0xEEEE};
    EXPECT_EQ(db_calc_phy_to_log_port(1, 0, 0, out), 0);
    EXPECT_EQ(out[0], 0xEEEE);
    EXPECT_EQ(db_calc_slot_relport_phyport(1, 0, out), 0);
    EXPECT_EQ(out[0], 0xFFFF);
}

// A read asks the tables of the image selected last, wherever their numbers lie.
TEST(ImageSelection, ReadsFollowTheTablesOfTheSelectedImage) {
    kds_test::image low("rec 10 0 - w 1\n");
    kds_test::image high("rec 11 0 - w 2\nrec 700 0 - w 3\nrec 65535 0 - w 4\n");
    low.select();
    high.select();
    struct {
        int table;
        int count;
    } const reads[] = {{10, 0}, {11, 1}, {700, 1}, {65535, 1}, {65535 + 0x10000, 0}, {-1, 0}};
    for (const auto &r : reads) {
        uint16_t w = 0;
        EXPECT_EQ(db_rddtb(r.table, 0, 0xFFFF, &w), r.count) << r.table;
    }
}

TEST(ImageSelection, SwitchesBetweenImagesAndFreeingDeselects) {
    char err[128];
    accs_image *old_image = accs_parse_image("kds-image 1\nrec 10 0 - w 1\n", 27, "old", err, sizeof err);
    accs_image *new_image = accs_parse_image("kds-image 1\nrec 10 0 - w 2\n", 27, "new", err, sizeof err);
    ASSERT_NE(old_image, nullptr);
    ASSERT_NE(new_image, nullptr);
    uint16_t w = 0;
    set_db_ptr(old_image);
    EXPECT_EQ(db_rddtb(10, 0, 0xFFFF, &w), 1);
    EXPECT_EQ(w, 1);
    set_db_ptr(new_image);
    EXPECT_EQ(db_rddtb(10, 0, 0xFFFF, &w), 1);
    EXPECT_EQ(w, 2);

    accs_free_image(new_image);  // selected: reads find nothing afterwards
    w = 0;
    EXPECT_EQ(db_rddtb(10, 0, 0xFFFF, &w), 0);
    EXPECT_EQ(w, 0);
    accs_free_image(old_image);
    accs_free_image(nullptr);
}

// ---------------------------------------------------------------------------------
// The text around statements: comments, blank lines, tabs, CR LF line ends.

TEST(ImageParser, CommentsBlankLinesAndLineEnds) {
    const std::string text =
        "# an image written by hand\r\n"
        "\r\n"
        "  kds-image\t1   # version\r\n"
        "rec 55 5 - bchars \"#1 # x\"# the name holds '#'\r\n"
        "\trec 10 0 - w 1#comment right after a value\n"
        "country 49";  // no line end after the last line
    char err[128] = "";
    accs_image *image = accs_parse_image(text.data(), text.size(), "t.img", err, sizeof err);
    ASSERT_NE(image, nullptr) << err;
    set_db_ptr(image);
    record_buffer buf;
    EXPECT_EQ(db_rddtb(55, 5, 0xFFFF, buf.data), 3);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(buf.data), 6), "#1 # x");
    EXPECT_EQ(db_rddtb(10, 0, 0xFFFF, buf.data), 1);
    EXPECT_EQ(buf.data[0], 1);
    EXPECT_EQ(db_rddtb_country_code(), 49);
    accs_free_image(image);
}

// A byte order mark in front of the header is skipped; line numbers still count from it.
TEST(ImageParser, ByteOrderMarkIsSkipped) {
    const std::string text = "\xEF\xBB\xBFkds-image 1\nrec 10 0 - w 1\nfrob\n";
    char err[128] = "";
    accs_image *image = accs_parse_image(text.data(), text.size() - 5, "t.img", err, sizeof err);
    ASSERT_NE(image, nullptr) << err;
    accs_free_image(image);
    EXPECT_EQ(accs_parse_image(text.data(), text.size(), "t.img", err, sizeof err), nullptr);
    EXPECT_EQ(std::string(err), "t.img:3:1: unknown statement \"frob\"");
}

// ---------------------------------------------------------------------------------
// Faults: each one rejects the whole image with "FILE:LINE: message".

struct fault_case {
    std::string text;  // the whole file, header included
    unsigned line;     // 0 for a fault of the whole file
    unsigned column;
    std::string message;  // part of the message after "FILE:LINE:COLUMN: "
};

TEST(ImageParser, FaultsNameFileLineAndColumn) {
    const std::string h = "kds-image 1\n";
    auto found = [](const std::string &statement) {
        return "missing header: the first statement must be \"kds-image 1\", found \"" + statement + "\"";
    };
    auto not_utf8 = [](const std::string &hex) {
        return "byte 0x" + hex + " is not UTF-8: image files are UTF-8 text (in a string, \\x" + hex + " writes that byte)";
    };
    const fault_case cases[] = {
        // Header: the message says what it must be, and shows what stands in its place.
        {"", 0, 0, "missing header \"kds-image 1\": the file holds no statement"},
        {"# nothing but a comment\n\n", 0, 0, "missing header \"kds-image 1\": the file holds no statement"},
        {"rec 10 0 - w 1   # language\n", 1, 1,
         found("rec 10 0 - w 1")},
        {"  KDS-IMAGE 1\n", 1, 3, found("KDS-IMAGE 1")},
        {"kds-image1\n", 1, 1, found("kds-image1")},
        {"rec 55 1 - chars \"# not a comment\" # but this is\n", 1, 1,
         found("rec 55 1 - chars \"# not a comment\"")},
        {"rec 55 1 - chars \"" + std::string(21, 'x') + "\u00fc\"\n", 1, 1,
         found("rec 55 1 - chars \"xxxxxxxxxxxxxxxxxxxxx")},  // cut to 40 bytes, not inside the \u00fc
        {"kds-image 2\n", 1, 11, "image version 2 is not supported: the header is \"kds-image 1\""},
        {"kds-image 0\n", 1, 11, "image version 0 is not supported: the header is \"kds-image 1\""},
        {"kds-image\n", 1, 10, "missing image version: the header is \"kds-image 1\""},
        {"\xFF\xFEk\0d\0s\0", 0, 0, "the file is UTF-16 text; image files are UTF-8 text"},
        {"kds-image 1 x\n", 1, 13, "unexpected \"x\" at the end of the statement"},
        {h + "kds-image 1\n", 2, 1, "header \"kds-image\" repeated"},
        // Statements and items.
        {h + "\n# c\nfrob 1\n", 4, 1, "unknown statement \"frob\""},
        {h + "\"rec\" 10\n", 2, 1, "a statement begins with a keyword, not a string"},
        {h + "rec 10 0 - w 1 frob 2\n", 2, 16, "unknown item \"frob\""},
        // The nearest valid word, where one is near.
        {h + "rec 55 0 - char \"Ann\"\n", 2, 12, "unknown item \"char\"; did you mean \"chars\"?"},
        {h + "rec 55 0 - cont 3 chars \"Ann\"\n", 2, 12, "unknown item \"cont\"; did you mean \"count\"?"},
        {h + "rec 56 0 - digts \"1\"\n", 2, 12, "unknown item \"digts\"; did you mean \"digits\"?"},
        {h + "recc 10 0 - w 1\n", 2, 1, "unknown statement \"recc\"; did you mean \"rec\"?"},
        {h + "REC 10 0 - w 1\n", 2, 1, "unknown statement \"REC\"; did you mean \"rec\"?"},
        {h + "  devcie 5 1\n", 2, 3, "unknown statement \"devcie\"; did you mean \"device\"?"},
        {h + "phylog 1 0 0 non\n", 2, 14, "logical port \"non\" is not a number; did you mean \"none\"?"},
        {h + "rec 10 0 - \"x\"\n", 2, 12, "item name expected before a string"},
        {h + "rec 10 0 - w 1 count 2\n", 2, 16, "count must come before the items"},
        {h + "key 56 1 w 1\n", 2, 5, "table 56 is not keyed: \"key\" is for tables 83 and 238"},
        {h + "rec 83 1 - w 1\n", 2, 5, "table 83 is keyed: write its records with \"key\""},
        {h + "rec 238 - - w 1\n", 2, 5, "table 238 is keyed: write its records with \"key\""},
        // Numbers out of range or malformed.
        {h + "rec 70000 0 - w 1\n", 2, 5, "table 70000 out of range (0..65535)"},
        {h + "rec 10 65536 - w 1\n", 2, 8, "first index 65536 out of range (0..65535)"},
        {h + "rec 10 0 0x10000 w 1\n", 2, 10, "second index 0x10000 out of range (0..65535)"},
        {h + "rec 10 0 - w 70000\n", 2, 14, "w value 70000 out of range (0..65535)"},
        {h + "rec 10 0 - b 1 256\n", 2, 16, "b value 256 out of range (0..255)"},
        {h + "rec 8 - - u32 4294967296\n", 2, 15, "u32 value 4294967296 out of range (0..4294967295)"},
        {h + "rec 10 0 - count 65536 w 1\n", 2, 18, "count 65536 out of range (0..65535)"},
        {h + "rec 10 0 - w 99999999999999999999999\n", 2, 14,
         "w value 99999999999999999999999 out of range (0..65535)"},
        {h + "country 65536\n", 2, 9, "country code 65536 out of range (0..65535)"},
        {h + "device 65536 1\n", 2, 8, "station 65536 out of range (0..65535)"},
        {h + "device 5 256\n", 2, 10, "device type 256 out of range (0..255)"},
        {h + "phylog 1 256 0 1\n", 2, 10, "port byte B 256 out of range (0..255)"},
        {h + "phylog 1 0 0 65536\n", 2, 14, "logical port 65536 out of range (0..65535)"},
        {h + "relport 1 2 70000\n", 2, 13, "physical port 70000 out of range (0..65535)"},
        {h + "key 83 65536 b 1\n", 2, 8, "key 65536 out of range (0..65535)"},
        {h + "rec 10 0 - w 12a\n", 2, 14, "w value \"12a\" is not a number"},
        {h + "rec 10 0 - w 1 2\"\n", 2, 17, "stray quote after \"2\""},
        {h + "rec 10 0\" - w 1\n", 2, 9, "stray quote after \"0\""},
        {h + "rec 10 0 - w 0x\n", 2, 14, "w value \"0x\" is not a number"},
        {h + "rec 10 -1 - w 1\n", 2, 8, "first index \"-1\" is not a number"},
        {h + "phylog 1 0 0 nothing\n", 2, 14, "logical port \"nothing\" is not a number"},
        // Truncated statements.
        {h + "rec\n", 2, 4, "missing table"},
        {h + "rec 10\n", 2, 7, "missing first index"},
        {h + "rec 10 0\n", 2, 9, "missing second index"},
        {h + "rec 10 0 - count\n", 2, 17, "missing count"},
        {h + "key 83\n", 2, 7, "missing key"},
        {h + "rec 10 0 - w\n", 2, 12, "w needs at least one value"},
        {h + "rec 10 0 - b chars \"x\"\n", 2, 12, "b needs at least one value"},
        {h + "rec 8 - - u32\n", 2, 14, "missing u32 value"},
        {h + "rec 55 0 - chars\n", 2, 17, "chars needs a quoted string"},
        {h + "rec 55 0 - chars Smith\n", 2, 18, "chars needs a quoted string"},
        {h + "rec 55 0 - chars \"Smith\n", 2, 18, "unterminated string"},
        {h + "rec 55 0 - chars \"Smith\\\"\n", 2, 18, "unterminated string"},
        {h + "rec 55 0 - chars \"a\"b\n", 2, 21, "missing space after string"},
        {h + "rec 55 0 - chars a\"b\"\n", 2, 19, "stray quote after \"a\""},
        {h + "country\n", 2, 8, "missing country code"},
        {h + "country 1 2\n", 2, 11, "unexpected \"2\" at the end of the statement"},
        {h + "device 5\n", 2, 9, "missing device type"},
        {h + "phylog 1 2 3\n", 2, 13, "missing logical port"},
        {h + "phylog 1 2 3 none 4\n", 2, 19, "unexpected \"4\" at the end of the statement"},
        {h + "relport 1 2\n", 2, 12, "missing physical port"},
        // Strings.
        {h + "rec 56 0 - digits \"12a\"\n", 2, 22, "digits: 'a' is not a dial digit (0-9 * # ~ space)"},
        {h + "rec 56 0 - bdigits \"1\\x01\"\n", 2, 22, "bdigits: byte 0x01 is not a dial digit (0-9 * # ~ space)"},
        {h + "rec 55 0 - chars \"a\\nb\"\n", 2, 20, "bad escape \"\\n\" in string (use \\\", \\\\ or \\xHH)"},
        {h + "rec 55 0 - chars \"\\x4\"\n", 2, 19, "bad escape \"\\x\" in string (use \\\", \\\\ or \\xHH)"},
        // Character set: the file is UTF-8, strings hold characters of ISO 8859-1.
        {h + "rec 55 0 - chars \"M\xFCller\"\n", 2, 20, not_utf8("FC")},
        {h + "# M\xFCller\n", 2, 4, not_utf8("FC")},
        // A sequence cut short before the closing quote is named, not read on into the quote.
        {h + "rec 55 0 - chars \"\u00fc\xC3\"\n", 2, 20, not_utf8("C3")},
        {h + "rec 55 0 - bchars \"ab\xE2\x82\"\n", 2, 22, not_utf8("E2")},
        {h + "rec 55 0 - chars \"\xC0\xAF\"\n", 2, 19, not_utf8("C0")},          // overlong '/'
        {h + "rec 55 0 - chars \"x\xE0\x80\xAF\"\n", 2, 20, not_utf8("E0")},    // overlong '/' in three bytes
        {h + "rec 55 0 - chars \"\xED\xA0\x80\"\n", 2, 19, not_utf8("ED")},      // surrogate
        {h + "rec 55 0 - chars \"\xF4\x90\x80\x80\"\n", 2, 19, not_utf8("F4")},  // beyond U+10FFFF
        {h + "rec 55 0 - chars \"a\xBF\"\n", 2, 20, not_utf8("BF")},              // stray continuation
        {h + "rec 55 0 - chars \"5 \u20ac\"\n", 2, 21,
         "chars: '\u20ac' (U+20AC) is not in ISO 8859-1, the character set of the report"},
        // A letter beyond ISO 8859-1 is refused, not stored as the low byte of its code point.
        {h + "rec 55 0 - chars \"\u0141\"\n", 2, 19,
         "chars: '\u0141' (U+0141) is not in ISO 8859-1, the character set of the report"},
        {h + "rec 55 0 - bchars \"\U0001F4DE\"\n", 2, 20,
         "bchars: '\U0001F4DE' (U+1F4DE) is not in ISO 8859-1, the character set of the report"},
        {h + "rec 56 0 - digits \"1\u00fc\"\n", 2, 21, "digits: '\u00fc' is not a dial digit (0-9 * # ~ space)"},
        // Record size: 512 bytes at most, the 6 key bytes included.
        {h + "rec 9 - - b" + repeated(" 1", 513) + "\n", 2, 1037, "record longer than 512 bytes"},
        {h + "rec 9 - - w" + repeated(" 1", 200) + " chars \"" + std::string(57, 'x') + "\"\n", 2, 476,
         "record longer than 512 bytes"},
        {h + "key 83 1 b" + repeated(" 1", 507) + "\n", 2, 1024, "record longer than 512 bytes"},
        // Duplicates, named with the line of the first.
        {h + "rec 10 0 - w 1\nrec 10 0 65535 w 2\n", 3, 1, "record 10 0 - repeated (first at line 2)"},
        {h + "rec 121 3 2 w 1\n\nrec 121 3 2 w 1\n", 4, 1, "record 121 3 2 repeated (first at line 2)"},
        {h + "key 83 7 b 1\nkey 83 7 b 2\n", 3, 1, "key 7 of table 83 repeated (first at line 2)"},
        {h + "country 49\ncountry 49\n", 3, 1, "country repeated (first at line 2)"},
        {h + "device 5 1\ndevice 5 2\n", 3, 1, "device of station 5 repeated (first at line 2)"},
        {h + "phylog 1 2 3 none\nphylog 1 2 3 4\n", 3, 1, "phylog of slot 1 port 2 3 repeated (first at line 2)"},
        {h + "relport 1 2 3\nrelport 1 2 4\n", 3, 1, "relport of slot 1 port 2 repeated (first at line 2)"},
    };
    for (const fault_case &c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        char err[256] = "untouched";
        accs_image *image = accs_parse_image(c.text.data(), c.text.size(), "t.img", err, sizeof err);
        EXPECT_EQ(image, nullptr);
        accs_free_image(image);
        const std::string prefix = c.line == 0 ? std::string("t.img: ")
                                               : "t.img:" + std::to_string(c.line) + ":" + std::to_string(c.column) + ": ";
        EXPECT_EQ(std::string(err), prefix + c.message);

        // The list of every error holds this one alone.
        accs_load_errors errors;
        errors.listed = errors.more = 99;
        EXPECT_EQ(accs_parse_image_errors(c.text.data(), c.text.size(), &errors), nullptr);
        ASSERT_EQ(errors.listed, 1u);
        EXPECT_EQ(errors.more, 0u);
        EXPECT_EQ(errors.error[0].line, c.line);
        EXPECT_EQ(errors.error[0].column, c.column);
        EXPECT_EQ(std::string(errors.error[0].what), c.message);
    }
}

// ---------------------------------------------------------------------------------
// Every error of a file in one read: the read goes on at the next statement.

// "LINE:COLUMN: what" for each listed error, one a line.
std::string listed_errors(const accs_load_errors &errors) {
    std::string s;
    for (std::size_t i = 0; i < errors.listed; ++i)
        s += std::to_string(errors.error[i].line) + ":" + std::to_string(errors.error[i].column) + ": " +
             errors.error[i].what + "\n";
    return s;
}

TEST(ImageParser, ListsEveryErrorInTheOrderOfTheFile) {
    struct errors_case {
        std::string text;
        std::string listed;  // listed_errors
    };
    const std::string h = "kds-image 1\n";
    const errors_case cases[] = {
        // Three errors between good statements; a repeat still names the first line.
        {h + "rec 10 0 - w 1\nrec 55 0 - char \"Ann\"\nrec 56 0 - digits \"1\"\nfrob\n"
             "rec 10 0 - w 2 \xFF\n",
         "3:12: unknown item \"char\"; did you mean \"chars\"?\n5:1: unknown statement \"frob\"\n"
         "6:16: byte 0xFF is not UTF-8: image files are UTF-8 text (in a string, \\xFF writes that byte)\n"},
        {h + "rec 10 0 - w 1\ncountry x\nrec 10 0 - w 2\ncountry 1\ncountry 2\n",
         "3:9: country code \"x\" is not a number\n4:1: record 10 0 - repeated (first at line 2)\n"
         "6:1: country repeated (first at line 5)\n"},
        // A statement with an error sets nothing, so a later one of the same key is no repeat.
        {h + "rec 10 0 - w 1 w\nrec 10 0 - w 1\ndevice 5 x\ndevice 5 1\n", "2:16: w needs at least one value\n"
                                                                          "4:10: device type \"x\" is not a number\n"},
        // One error a statement, the first its reader meets.
        {h + "rec 70000 x \"y\n", "2:5: table 70000 out of range (0..65535)\n"},
        // A header with more after it is still the header.
        {"kds-image 1 x\nfrob\n", "1:13: unexpected \"x\" at the end of the statement\n2:1: unknown statement \"frob\"\n"},
        // Before the header is known, the first error ends the read: the file may be no image.
        {"frob\nfrob\n", "1:1: missing header: the first statement must be \"kds-image 1\", found \"frob\"\n"},
        {"kds-image 2\nfrob\n", "1:11: image version 2 is not supported: the header is \"kds-image 1\"\n"},
        {"\xFF\nkds-image 1\nfrob\n",
         "1:1: byte 0xFF is not UTF-8: image files are UTF-8 text (in a string, \\xFF writes that byte)\n"},
        {"\xFF\xFEk\0d\0s\0\nfrob\n", "0:0: the file is UTF-16 text; image files are UTF-8 text\n"},
    };
    for (const errors_case &c : cases) {
        SCOPED_TRACE(c.text);
        accs_load_errors errors;
        EXPECT_EQ(accs_parse_image_errors(c.text.data(), c.text.size(), &errors), nullptr);
        EXPECT_EQ(listed_errors(errors), c.listed);
        EXPECT_EQ(errors.more, 0u);
        // The first error is the one err names.
        char err[256] = "";
        EXPECT_EQ(accs_parse_image(c.text.data(), c.text.size(), "t.img", err, sizeof err), nullptr);
        const accs_load_error &first = errors.error[0];
        EXPECT_EQ(std::string(err), "t.img:" + (first.line == 0 ? std::string()
                                                                 : std::to_string(first.line) + ":" +
                                                                       std::to_string(first.column) + ":") +
                                        " " + first.what);
    }
}

TEST(ImageParser, ListsTwentyErrorsAndCountsTheRest) {
    const std::string text = "kds-image 1\n" + repeated("frob\n", 25) + "rec 10 0 - w 1\n";
    accs_load_errors errors;
    EXPECT_EQ(accs_parse_image_errors(text.data(), text.size(), &errors), nullptr);
    ASSERT_EQ(errors.listed, std::size_t(ACCS_LISTED_ERRORS));
    EXPECT_EQ(errors.more, 5u);
    for (unsigned i = 0; i < ACCS_LISTED_ERRORS; ++i) EXPECT_EQ(errors.error[i].line, i + 2);
}

TEST(ImageParser, ErrorListOfAnImageThatLoads) {
    accs_load_errors errors;
    errors.listed = errors.more = 7;
    const std::string text = "kds-image 1\nrec 10 0 - w 1\n";
    accs_image *image = accs_parse_image_errors(text.data(), text.size(), &errors);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(errors.listed, 0u);
    EXPECT_EQ(errors.more, 0u);
    accs_free_image(image);

    EXPECT_EQ(accs_parse_image_errors(text.data(), text.size(), nullptr), nullptr);
    EXPECT_EQ(accs_parse_image_errors(nullptr, 3, &errors), nullptr);
    EXPECT_EQ(listed_errors(errors), "0:0: no text\n");
}

// A long error text is cut to fit, never inside a character.
TEST(ImageParser, LongErrorTextIsCutBetweenCharacters) {
    for (const std::string pad : {"", "x"}) {
        const std::string text = "kds-image 1\n" + pad + repeated("\u00fc", 400) + "\n";
        accs_load_errors errors;
        EXPECT_EQ(accs_parse_image_errors(text.data(), text.size(), &errors), nullptr);
        ASSERT_EQ(errors.listed, 1u);
        const std::string what = errors.error[0].what;
        EXPECT_TRUE(what.starts_with("unknown statement \"" + pad + "\u00fc"));
        EXPECT_GE(what.size(), std::size_t(ACCS_ERROR_TEXT) - 2);
        EXPECT_LT(what.size(), std::size_t(ACCS_ERROR_TEXT));
        EXPECT_EQ(static_cast<uint8_t>(what.back()), 0xBC) << "ends with a whole \u00fc";
    }
}

// Keys that differ from another record's only in kind or table do not count as repeats.
TEST(ImageParser, SimilarKeysAreNotRepeats) {
    kds_test::image img(R"(
rec 10 0 - w 1
rec 10 - 0 w 2
rec 11 0 - w 3
key 83 0 b 4
key 238 0 b 5
device 10 1
relport 10 0 6
phylog 10 0 0 7
)");
    uint16_t w = 0;
    EXPECT_EQ(db_rddtb(10, 0xFFFF, 0, &w), 1);
    EXPECT_EQ(w, 2);
}

TEST(ImageParser, ErrorBufferIsBoundedAndMayBeAbsent) {
    const char text[] = "kds-image 1\nfrob\n";
    char err[12];
    std::memset(err, 'x', sizeof err);
    EXPECT_EQ(accs_parse_image(text, sizeof text - 1, "a-long-file-name.img", err, sizeof err), nullptr);
    EXPECT_EQ(std::string(err), "a-long-file");
    EXPECT_EQ(accs_parse_image(text, sizeof text - 1, "t.img", nullptr, 0), nullptr);
}

// ---------------------------------------------------------------------------------
// Image files.

TEST(ImageFiles, LoadsFileAndNamesItInMessages) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("image_parser_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string good = (dir / "good.img").string(), bad = (dir / "bad.img").string();
    auto write = [](const std::string &path, const char *text) {
        std::FILE *f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(text, f);
        std::fclose(f);
    };
    write(good, "kds-image 1\nrec 10 0 - w 3\n");
    write(bad, "kds-image 1\nrec 10 0 - w 3\nrec 10 0 - w 4\n");

    char err[512] = "";
    accs_image *image = accs_load_image(good.c_str(), err, sizeof err);
    ASSERT_NE(image, nullptr) << err;
    set_db_ptr(image);
    uint16_t w = 0;
    EXPECT_EQ(db_rddtb(10, 0, 0xFFFF, &w), 1);
    EXPECT_EQ(w, 3);
    set_db_ptr(nullptr);
    accs_free_image(image);

    EXPECT_EQ(accs_load_image(bad.c_str(), err, sizeof err), nullptr);
    EXPECT_EQ(std::string(err), bad + ":3:1: record 10 0 - repeated (first at line 2)");

    const std::string missing = (dir / "missing.img").string();
    EXPECT_EQ(accs_load_image(missing.c_str(), err, sizeof err), nullptr);
    EXPECT_EQ(std::string(err), missing + ": No such file or directory");

    EXPECT_EQ(accs_load_image(dir.c_str(), err, sizeof err), nullptr);  // a directory
    EXPECT_EQ(std::string(err), dir.string() + ": Is a directory");
    std::filesystem::remove_all(dir);
}

}  // namespace

// ---------------------------------------------------------------------------------
// The statement list: every statement in line order with what it sets, and the column
// of its keyword and of the text that wrote each byte of a record.

namespace {

std::vector<accs_statement> statements_of(const kds_test::image &img) {
    const accs_image *image = static_cast<const accs_image *>(img.handle());
    std::vector<accs_statement> list(accs_image_statements(image, nullptr, 0));
    EXPECT_EQ(accs_image_statements(image, list.data(), list.size()), list.size());
    return list;
}

}  // namespace

TEST(ImageStatements, ListsEveryStatementInLineOrder) {
    kds_test::image img("relport 1 0 101\n"      // line 2
                        "# a comment\n"
                        "rec 56 5 - digits \"47\"\n"  // line 4
                        "country 49\n"
                        "key 83 7 bdigits \"1\"\n"
                        "device 5 3\n"
                        "phylog 1 0 1 none\n"
                        "phylog 1 0 0 130\n"
                        "rec 10 - 3 count 9 w 1\n");
    const std::vector<accs_statement> list = statements_of(img);
    struct expected {
        accs_statement_kind kind;
        unsigned line, table, first, second, third, value;
        bytes record;
    };
    const expected cases[] = {
        {ACCS_RELPORT, 2, 0, 1, 0, 0, 101, {}},
        {ACCS_REC, 4, 56, 5, 0xFFFF, 0, 2, {0x47, 0x00, 0xFF, 0x00}},
        {ACCS_COUNTRY, 5, 0, 0, 0, 0, 49, {}},
        {ACCS_KEY, 6, 83, 7, 0, 0, 1, {0x07, 0x00, 0xFD, 0xFF, 0x00, 0x00, 0x1F}},
        {ACCS_DEVICE, 7, 0, 5, 0, 0, 3, {}},
        {ACCS_PHYLOG, 8, 0, 1, 0, 1, ACCS_NO_PORT, {}},
        {ACCS_PHYLOG, 9, 0, 1, 0, 0, 130, {}},
        {ACCS_REC, 10, 10, 0xFFFF, 3, 0, 9, {0x01, 0x00}},
    };
    ASSERT_EQ(list.size(), std::size(cases));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const accs_statement &s = list[i];
        const expected &c = cases[i];
        EXPECT_EQ(s.kind, c.kind) << "line " << c.line;
        EXPECT_EQ(s.line, c.line);
        EXPECT_EQ(s.table, c.table) << "line " << c.line;
        EXPECT_EQ(s.first, c.first) << "line " << c.line;
        EXPECT_EQ(s.second, c.second) << "line " << c.line;
        EXPECT_EQ(s.third, c.third) << "line " << c.line;
        EXPECT_EQ(s.value, c.value) << "line " << c.line;
        EXPECT_EQ(bytes(s.bytes, s.bytes + s.length), c.record) << "line " << c.line;
    }
}

TEST(ImageStatements, TooSmallAnArrayIsLeftAlone) {
    kds_test::image img("rec 10 0 - w 1\nrec 11 - - w 1\n");
    accs_statement one[1] = {};
    one[0].line = 77;
    EXPECT_EQ(accs_image_statements(static_cast<const accs_image *>(img.handle()), one, 1), 2u);
    EXPECT_EQ(one[0].line, 77u);
    EXPECT_EQ(accs_image_statements(nullptr, one, 1), 0u);
}


// Each byte takes the column of what wrote it: a number, a character or escape of a
// string, the first digit of a digit pair, the closing quote for the end byte of an even
// number of digits; the bytes in front of a keyed record take the entry's column. Only
// the parse that lists errors keeps the columns: a plain parse gives none.
TEST(ImageStatements, BytesKnowTheColumnThatWroteThem) {
    const std::string text = "kds-image 1\n"
                             "  rec 55 0 - w 7 b 9 chars \"A\\x09\u00fc\" digits \"123\" u32 5\n"
                             "key 83 7 bdigits \"12\"\n"
                             "\tcountry 49\n";
    accs_load_errors errors;
    const std::unique_ptr<accs_image, void (*)(accs_image *)> image(
        accs_parse_image_errors(text.data(), text.size(), &errors), accs_free_image);
    ASSERT_NE(image, nullptr);
    std::vector<accs_statement> list(accs_image_statements(image.get(), nullptr, 0));
    accs_image_statements(image.get(), list.data(), list.size());
    ASSERT_EQ(list.size(), 3u);
    using columns = std::vector<unsigned>;
    EXPECT_EQ(list[0].column, 3u);
    EXPECT_EQ(columns(list[0].columns, list[0].columns + list[0].length),
              (columns{16, 16, 20, 29, 29, 30, 30, 34, 34, 45, 45, 47, 47, 54, 54, 54, 54}));
    EXPECT_EQ(list[1].column, 1u);
    EXPECT_EQ(columns(list[1].columns, list[1].columns + list[1].length), (columns{8, 8, 8, 8, 8, 8, 19, 21}));
    EXPECT_EQ(list[2].column, 2u);  // a tab is one column

    const std::unique_ptr<accs_image, void (*)(accs_image *)> plain(
        accs_parse_image(text.data(), text.size(), "plain", nullptr, 0), accs_free_image);
    accs_statement plain_list[3] = {};
    ASSERT_EQ(accs_image_statements(plain.get(), plain_list, 3), 3u);
    EXPECT_EQ(plain_list[0].column, 3u);
    EXPECT_EQ(plain_list[0].length, list[0].length);
    EXPECT_EQ(plain_list[0].columns, nullptr);
}

// The line of the statement that wrote a record, found by table and indexes; a keyed
// record by its entry; nothing for a record no statement wrote or for other statements.
TEST(ImageStatements, RecordLineByTableAndIndexes) {
    kds_test::image img("rec 56 5 - digits \"47\"\n"  // line 2
                        "\n"
                        "rec 10 - 3 count 0 w 1\n"   // line 4: a record with read count 0 was still written
                        "key 83 7 bdigits \"1\"\n"    // line 5
                        "device 5 3\n"
                        "rec 121 3 2 w 9\n");        // line 7
    const accs_image *image = static_cast<const accs_image *>(img.handle());
    struct line_case {
        unsigned table, idx1, idx2, line;
    };
    const line_case cases[] = {
        {56, 5, 0xFFFF, 2}, {10, 0xFFFF, 3, 4}, {83, 7, 0xFFFF, 5}, {83, 7, 0, 5}, {121, 3, 2, 7},
        {56, 5, 0, 0},      {56, 6, 0xFFFF, 0}, {83, 8, 0xFFFF, 0}, {121, 2, 3, 0}, {55, 5, 0xFFFF, 0},
        {0x10038, 5, 0xFFFF, 0},
    };
    for (const line_case &c : cases)
        EXPECT_EQ(accs_record_line(image, c.table, c.idx1, c.idx2), c.line) << c.table << " " << c.idx1 << " " << c.idx2;
    EXPECT_EQ(accs_record_line(nullptr, 56, 5, 0xFFFF), 0u);
}
