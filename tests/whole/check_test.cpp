// kdsprint check: every kind of finding with its file, line and column, the exit status
// over several images, --quiet, and the samples.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "command_run.h"

namespace {

// A directory of this test process, removed when the process ends.
struct test_directory {
    std::filesystem::path path =
        std::filesystem::path(testing::TempDir()) / ("check_test_" + std::to_string(getpid()));
    test_directory() { std::filesystem::create_directories(path); }
    ~test_directory() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// Writes an image file into the test directory and returns its path.
std::string write_image(const std::string &name, const std::string &text) {
    static const test_directory directory;
    const std::filesystem::path &dir = directory.path;
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Runs the check; `output` holds standard output only, `errors` standard error only.
struct check_result {
    int status;
    std::string output;
    std::string errors;
};
check_result check(const std::string &args, const std::string &directory = ".") {
    const std::string errors_file = write_image("stderr.txt", "");
    kds_test::command_result r = kds_test::run_command("(cd " + directory + " && " + std::string(KDS_CLI) + " check " +
                                                       args + " 2>" + errors_file + ")");
    std::ifstream in(errors_file);
    return {r.status, r.output, std::string(std::istreambuf_iterator<char>(in), {})};
}

TEST(Check, FindingsNameFileLineAndColumn) {
    struct check_case {
        std::string image;  // after the header and, unless `own_language`, "rec 10 0 - w 1" as line 2
        std::string says;   // expected standard output, with FILE for the file name
        bool own_language = false;
    };
    const check_case cases[] = {
        // Read tables, keyed records, every kind of other statement: clean.
        {"rec 56 0 - digits \"10\"\nkey 83 0 bdigits \"1\"\ncountry 49\ndevice 0 1\nphylog 1 0 0 124\n"
         "relport 1 0 101\nrec 55 0 - chars \"Desk\"\nrec 424 1 - w 1\n",
         ""},
        // A table no report reads, and a typo of 55.
        {"rec 4242 1 - w 1\n# note\n  rec 65 0 - chars \"Desk\"\n",
         "FILE:3:1: warning: record of table 4242, which the report never reads\n"
         "FILE:5:3: warning: record of table 65, which the report never reads\n"},
        // Records of read tables in a form the report never reads: indexes where the table is
        // read without, none where it is read with one, one where it is read with two.
        {"rec 11 0 - w 1 2 3\nrec 11 - - w 1 2 3\nrec 171 - - w 1\nrec 156 0 - w 1\nrec 212 - - w 1\n"
         "rec 212 0 65535 w 1\nrec 212 2 0 chars \"A\"\n",
         "FILE:3:1: warning: record 11 0 -, which the report never reads: it reads table 11 only as rec 11 - -\n"
         "FILE:5:1: warning: record 171 - -, which the report never reads: it reads table 171 only as rec 171 I -\n"
         "FILE:6:1: warning: record 156 0 -, which the report never reads: it reads table 156 only as rec 156 I J\n"
         "FILE:7:1: warning: record 212 - -, which the report never reads: it reads table 212 only as rec 212 I - or "
         "rec 212 I J\n"},
        // No report language: the report is printed in German.
        {"rec 55 0 - chars \"Desk\"\n", "FILE: warning: no report language (rec 10 0 -): the report is printed in German\n",
         true},
        {"rec 10 0 - count 0 w 1\n", "FILE: warning: no report language (rec 10 0 -): the report is printed in German\n", true},
        // A report language that is none of the languages.
        {"rec 10 0 - w 30\n",
         "FILE:2:14: warning: report language 30 is none of the report's languages (0 to 26): the report is printed in "
         "German\n",
         true},
        // Control characters the report would print, however the string was written: chars,
        // bchars, an escape, w into a string of elements; one finding a record, at the first.
        {"rec 55 0 - chars \"A\\x09B\\x0A\" chars \"\\xFF\\x07\"\nkey 238 1 bchars \"Ann\\x85\"\n"
         "rec 55 1 - w 0x41 5 0x42\nrec 73 - - chars \"Caf\u00e9 \\x7F\"\n",
         "FILE:3:20: warning: a string holds the control characters 0x09, 0x0A, which the report would print as it is\n"
         "FILE:3:38: warning: byte 0xFF ends the text here, before the rest of it: the report prints \"A\\x09B\\x0A\"\n"
         "FILE:4:22: warning: a string holds the control character 0x85, which the report would print as it is\n"
         "FILE:5:19: warning: a string holds the control character 0x05, which the report would print as it is\n"
         "FILE:6:24: warning: a string holds the control character 0x7F, which the report would print as it is\n"},
        // What the report does not print is no control character: a byte after the 0xFF that
        // ends a string (that 0xFF is the finding of a text cut short), after the 0 that ends a
        // name of table 212, beyond the read count, and the
        // high byte of an element. Table 350 shows bytes below 10 as digits, but a line feed
        // is still a line feed.
        {"rec 212 2 0 chars \"A\" w 0 chars \"\\x07\"\nrec 55 2 - count 1 chars \"A\\x07\"\n"
         "rec 55 3 - w 0x0741\nrec 350 0 - chars \"Room \\x01\\x09\"\nrec 350 1 - chars \"07\\x0A11\"\n",
         "FILE:7:22: warning: a string holds the control character 0x0A, which the report would print as it is\n"},
        // A record of an unread table is named once, whatever it holds.
        {"rec 8 - - chars \"\\x07\"\n", "FILE:3:1: warning: record of table 8, which the report never reads\n"},
        // Coded values the report has no text for: a terminal type, a line type, a module
        // type, the element of table 512 that a line shows.
        {"rec 171 0 - w 9\nrec 45 1 - w 2\nrec 424 2 - w 99\nrec 512 - - w 1 7 3 9\n",
         "FILE:3:15: warning: table 171 value 9 has no text in the report, which shows it blank; the values it knows: "
         "0 to 7\n"
         "FILE:4:14: warning: table 45 value 2 has no text in the report, which shows it blank; the values it knows: 0, 1\n"
         "FILE:5:15: warning: table 424 value 99 is no module type the report knows, which leaves out slot 2 and its "
         "ports; the values it knows: 1 to 16, 23, 24, 67, 127, 134, 136, 138, 140, 142, 144, 146, 152, 161, 162, "
         "169, 173, 177, 187, 210, 226, 230, 235\n"
         "FILE:6:17: warning: table 512 value 7 in element 1 has no text in the report, which shows it blank; the values "
         "it knows: 1 to 3\n"},
        // Values that the report shows blank on purpose are no finding, table and value:
        // 10 value 1 (a station that speaks the system's language), 424 value 65535 (a slot
        // without a module), 94 and 405 value 65535 (a trunk without the setting), 513 value
        // 65535 (no entry), 120 value 65535 in its fields 4 and 5 (no destination), 121
        // value 65535 (no station), 72 value 0 (no licence code), a dial string whose first
        // code ends it (5 value 65535), and 30 value 65535 (no station, shown as hyphens).
        // Neither are table 24 showing table 260 nor a record the report takes as missing
        // (read count 0).
        {"rec 10 5 - w 1\nrec 424 3 - w 0xFFFF\nrec 94 0 - w 0xFFFF\nrec 405 0 - w 0xFFFF\nrec 513 0 - w 0xFFFF\n"
         "rec 120 0 4 w 0xFFFF\nrec 120 0 5 w 0xFFFF\nrec 121 144 0 w 0xFFFF\nrec 72 0 - w 0\nrec 5 0 - w 0xFFFF\n"
         "rec 30 0 - w 0xFFFF\nrec 24 0 - w 1\nrec 171 1 - count 0 w 9\n",
         ""},
        // A name past its column of 16 (its padding of 17 keeps one space before the next).
        // The report's text is quoted in UTF-8, its letters as the screen shows them.
        {"rec 55 2 - chars \"Lagerhalle Nord Ost West\"\nrec 55 3 - chars \"Lagerhalle Nord1\"\n"
         "rec 55 4 - chars \"J\u00fcrgen Wei\u00df-Lagerhalle\"\n",
         "FILE:3:1: warning: the report prints \"Lagerhalle Nord Ost West\", 24 characters in a column of 16: it runs into "
         "the next column\n"
         "FILE:5:1: warning: the report prints \"J\u00fcrgen Wei\u00df-Lagerhalle\", 22 characters in a column of 16: it "
         "runs into the next column\n"},
        // Stations are read up to index 123 and from 144 to 163; 124 to 143, 200 and 65535
        // (written as 65535 or "-") are in no list.
        {"rec 56 123 - digits \"12\"\nrec 56 124 - digits \"12\"\nrec 56 200 - digits \"12\"\n"
         "rec 56 150 - digits \"12\"\nrec 56 65535 - digits \"12\"\n",
         "FILE:4:1: warning: record 56 124 -, which no list of the report shows: it reads table 56 only at indexes 0 to 123 "
         "and 144 to 163\n"
         "FILE:5:1: warning: record 56 200 -, which no list of the report shows: it reads table 56 only at indexes 0 to 123 "
         "and 144 to 163\n"
         "FILE:7:1: warning: record 56 - -, which no list of the report shows: it reads table 56 only at indexes 0 to 123 "
         "and 144 to 163\n"},
        // The entries of the keyed tables: the station scan reads 0 to 299.
        {"key 238 299 bchars \"Ann\"\nkey 83 300 bdigits \"1\"\n",
         "FILE:4:1: warning: entry 300 of table 83, which no list of the report shows: it reads the entries 0 to 299 "
         "only\n"},
        // The bound of every other kind of list, the last index it reads and the first past
        // it: trunk lines up to 19 (115), stations and trunk ports up to 143 (450), slots 1
        // to 6 and their ports up to 7 (476), the lists of 8 (169, and its fields 0 to 2), of
        // 70 (120), of 254 (349), of 514 (355), of 64 (389) and of 100 (514).
        {"rec 115 19 - w 1\nrec 115 20 - w 1\nrec 450 143 - w 1\nrec 450 144 - w 1\nrec 476 6 0 w 0\n"
         "rec 476 7 0 w 0\nrec 476 1 8 w 0\nrec 169 7 0 w 0\nrec 169 8 0 w 0\nrec 169 0 3 w 0\nrec 120 69 0 w 0\n"
         "rec 120 70 0 w 0\nrec 349 253 - chars \"A\"\nrec 349 254 - chars \"A\"\nrec 355 513 - chars \"A\"\n"
         "rec 355 514 - chars \"A\"\nrec 389 63 - digits \"1\"\nrec 389 64 - digits \"1\"\n"
         "rec 514 99 - digits \"1\"\nrec 514 100 - digits \"1\"\n",
         "FILE:4:1: warning: record 115 20 -, which no list of the report shows: it reads table 115 only at indexes 0 to 19\n"
         "FILE:6:1: warning: record 450 144 -, which no list of the report shows: it reads table 450 only at indexes 0 to "
         "143\n"
         "FILE:8:1: warning: record 476 7 0, which no list of the report shows: it reads table 476 only at indexes 1 to 6\n"
         "FILE:9:1: warning: record 476 1 8, which no list of the report shows: it reads table 476 only at second indexes 0 "
         "to 7\n"
         "FILE:11:1: warning: record 169 8 0, which no list of the report shows: it reads table 169 only at indexes 0 to 7\n"
         "FILE:12:1: warning: record 169 0 3, which no list of the report shows: it reads table 169 only at second indexes "
         "0 to 2\n"
         "FILE:14:1: warning: record 120 70 0, which no list of the report shows: it reads table 120 only at indexes 0 to "
         "69\n"
         "FILE:16:1: warning: record 349 254 -, which no list of the report shows: it reads table 349 only at indexes 0 to "
         "253\n"
         "FILE:18:1: warning: record 355 514 -, which no list of the report shows: it reads table 355 only at indexes 0 to "
         "513\n"
         "FILE:20:1: warning: record 389 64 -, which no list of the report shows: it reads table 389 only at indexes 0 to "
         "63\n"
         "FILE:22:1: warning: record 514 100 -, which no list of the report shows: it reads table 514 only at indexes 0 to "
         "99\n"},
        // The paired lists of 100 (5) and 50 (6) entries and of 5 lists of 10 (246, 247), the
        // number list up to 999 (373), the station codes up to 123 (124), the 4 stations left
        // out of the count (132), the stations counted up to 122 with 8 entries each (156,
        // 157), the feature records 2 and 3 (577), the 8 columns of a list of 7 (352), the
        // fields of table 212 by kind 0 to 3 and entry 0 to 3, the licence codes read again
        // up to 7 (72), table 260 at the entries of table 24 up to 3, and the columns 0 to 7
        // of table 57 (its first index is a value of table 4 or 78: any).
        {"rec 5 99 - digits \"1\"\nrec 5 100 - digits \"1\"\nrec 6 49 - digits \"1\"\nrec 6 50 - digits \"1\"\n"
         "rec 246 4 9 digits \"1\"\nrec 246 5 0 digits \"1\"\nrec 247 0 10 digits \"1\"\nrec 373 999 - digits \"1\"\n"
         "rec 373 1000 - digits \"1\"\nrec 124 123 - w 0\nrec 124 124 - w 0\nrec 132 3 - w 5\nrec 132 4 - w 5\n"
         "rec 156 122 7 w 1\nrec 156 123 0 w 1\nrec 157 0 8 w 1\nrec 577 3 - w 1\nrec 577 4 - w 1\nrec 352 6 7 w 1\n"
         "rec 352 0 8 w 1\nrec 212 3 3 chars \"A\"\nrec 212 4 0 chars \"A\"\nrec 212 2 4 chars \"A\"\n"
         "rec 72 7 - w 1\nrec 72 8 - w 1\nrec 260 3 - w 1\nrec 260 4 - w 1\nrec 57 900 7 w 1\nrec 57 900 8 w 1\n",
         "FILE:4:1: warning: record 5 100 -, which no list of the report shows: it reads table 5 only at indexes 0 to 99\n"
         "FILE:6:1: warning: record 6 50 -, which no list of the report shows: it reads table 6 only at indexes 0 to 49\n"
         "FILE:8:1: warning: record 246 5 0, which no list of the report shows: it reads table 246 only at indexes 0 to 4\n"
         "FILE:9:1: warning: record 247 0 10, which no list of the report shows: it reads table 247 only at second indexes "
         "0 to 9\n"
         "FILE:11:1: warning: record 373 1000 -, which no list of the report shows: it reads table 373 only at indexes 0 to "
         "999\n"
         "FILE:13:1: warning: record 124 124 -, which no list of the report shows: it reads table 124 only at indexes 0 to "
         "123\n"
         "FILE:15:1: warning: record 132 4 -, which no list of the report shows: it reads table 132 only at indexes 0 to 3\n"
         "FILE:17:1: warning: record 156 123 0, which no list of the report shows: it reads table 156 only at indexes 0 to "
         "122\n"
         "FILE:18:1: warning: record 157 0 8, which no list of the report shows: it reads table 157 only at second indexes "
         "0 to 7\n"
         "FILE:20:1: warning: record 577 4 -, which no list of the report shows: it reads table 577 only at indexes 2, 3\n"
         "FILE:22:1: warning: record 352 0 8, which no list of the report shows: it reads table 352 only at second indexes "
         "0 to 7\n"
         "FILE:24:1: warning: record 212 4 0, which no list of the report shows: it reads table 212 only at indexes 0 to 3\n"
         "FILE:25:1: warning: record 212 2 4, which no list of the report shows: it reads table 212 only at second indexes "
         "0 to 3\n"
         "FILE:27:1: warning: record 72 8 -, which no list of the report shows: it reads table 72 only at indexes 0 to 7\n"
         "FILE:29:1: warning: record 260 4 -, which no list of the report shows: it reads table 260 only at indexes 0 to 3\n"
         "FILE:31:1: warning: record 57 900 8, which no list of the report shows: it reads table 57 only at second indexes "
         "0 to 7\n"},
        // Device types are asked of stations 0 to 122 (the station count); ports of slots 0
        // to 6 that hold a module, as the module's ports are named: B 0 to 3 with C 0, 1 for
        // type 1, B 0 with C 0 to 29 for type 3; slot 6 only at its port 0 (the last repeat
        // of the port lists), slot 0 only for the trunk lines of the trunk module types with
        // ports.
        {"device 122 1\ndevice 123 1\nrec 424 1 - w 1\nphylog 1 3 1 124\nphylog 1 4 0 124\nphylog 9 0 0 124\n"
         "phylog 2 0 0 124\nrelport 1 3 4\nrelport 1 4 4\nrelport 9 0 5\nrec 424 6 - w 1\nphylog 6 0 0 124\n"
         "phylog 6 0 1 125\nrelport 6 1 4\nrec 424 3 - w 3\nphylog 3 0 29 124\nphylog 3 1 0 5\nrec 424 0 - w 4\n"
         "phylog 0 0 0 124\n",
         "FILE:4:1: warning: device of station 123, which the report never asks: it asks the device of stations 0 to 122 "
         "only, for the station count\n"
         "FILE:7:1: warning: logical port of slot 1 port B 4 C 0, which the report never asks of the module of type 1 in "
         "that slot: it asks B 0 to 3 with C 0, 1\n"
         "FILE:8:1: warning: logical port of slot 9 port B 0 C 0, which the report never asks: it asks about the ports of "
         "slots 0 to 6 only\n"
         "FILE:9:1: warning: logical port of slot 2 port B 0 C 0, which the report never asks: slot 2 holds no module "
         "(rec 424 2 -)\n"
         "FILE:11:1: warning: physical port of slot 1 port 4, which the report never asks of the module of type 1 in that "
         "slot: it asks ports 0 to 3\n"
         "FILE:12:1: warning: physical port of slot 9 port 0, which the report never asks: it asks about the ports of slots "
         "0 to 6 only\n"
         "FILE:15:1: warning: logical port of slot 6 port B 0 C 1, which the report never asks of the module of type 1 in "
         "that slot: it asks B 0 with C 0\n"
         "FILE:16:1: warning: physical port of slot 6 port 1, which the report never asks of the module of type 1 in that "
         "slot: it asks port 0\n"
         "FILE:19:1: warning: logical port of slot 3 port B 1 C 0, which the report never asks of the module of type 3 in "
         "that slot: it asks B 0 with C 0 to 29\n"
         "FILE:21:1: warning: logical port of slot 0 port B 0 C 0, which the report never asks of the module of type 4 in "
         "that slot: it asks about none of its ports\n"},
        // Dates and times with a part missing or past its meaning.
        {"rec 11 - - w 15 12\n", "FILE:3:1: warning: a date with no year: the report prints \"15.12.00\"\n"},
        {"rec 11 - - w 32 13 26\n", "FILE:3:14: warning: a date with day 32, month 13: the report prints \"32.13.26\"\n"},
        {"rec 11 - - w 31 4 26\n",
         "FILE:3:14: warning: a date with day 31, which month 4 of year 26 does not have: the report prints "
         "\"31.04.26\"\n"},
        {"rec 11 - - w 29 2 27\n",
         "FILE:3:14: warning: a date with day 29, which month 2 of year 27 does not have: the report prints "
         "\"29.02.27\"\n"},
        {"rec 11 - - w 29 2 28\n", ""},  // 2028 has a 29 February
        {"rec 15 - - w 0 24 61 0\n", "FILE:3:16: warning: a time with hours 24, minutes 61: the report prints \"24:61:00\"\n"},
        // Numbers the report cannot show in their column: a units digit of value + 1, three
        // digits of value + 1, two digits of value + 1 and of the value, the low byte of the
        // value in decimal, and 65535 where a rendering does not test for it. 65535 where the
        // rendering shows nothing, and numbers that fit, are no finding.
        {"rec 229 - - w 9\nrec 230 - - w 8\nrec 513 0 - w 1233\nrec 513 1 - w 998\nrec 94 0 - w 99\n"
         "rec 94 1 - w 98\nrec 94 2 - w 0xFFFF\nrec 346 0 0 w 100\nrec 144 0 - w 300\nrec 152 0 - w 255\n"
         "rec 376 - - w 65535\nrec 395 0 - w 9999\n",
         "FILE:3:15: warning: table 229 value 9 (shown as 10), which the report cannot show in its column: it prints "
         "\"0\"\n"
         "FILE:5:15: warning: table 513 value 1233 (shown as 1234), which the report cannot show in its column: it "
         "prints \"123\"\n"
         "FILE:7:14: warning: table 94 value 99 (shown as 100), which the report cannot show in its column: it prints "
         "\":0\"\n"
         "FILE:10:15: warning: table 346 value 100, which the report cannot show in its column: it prints \":0\"\n"
         "FILE:11:15: warning: table 144 value 300, which the report cannot show in its column: it prints \"44\"\n"
         "FILE:13:15: warning: table 376 value 65535, which the report cannot show in its column: it prints \"95\"\n"},
        // A flag other than its codes 0 and 1 (call waiting), which reads as the second.
        {"rec 162 0 - w 7\nrec 25 - - w 1\n",
         "FILE:3:15: warning: table 162 value 7 is neither of its codes 0 and 1: the report prints \"active\"\n"},
        // A 0xFF ends a text where more of it follows, in a rec and a key alike; a last 0xFF,
        // a word 0xFFFF and the key marker 0xFFFD in front of a keyed name are no text cut
        // short.
        {"rec 55 3 - chars \"Me\u00ffer Co\"\nrec 55 4 - chars \"Ann\\xFF\"\nrec 56 5 - w 0xFFFF\n"
         "key 238 6 bchars \"Me\\xFFer Co\"\nkey 238 7 bchars \"Ann\\xFF\"\n",
         "FILE:3:21: warning: byte 0xFF ends the text here, before the rest of it: the report prints \"Me\"\n"
         "FILE:6:21: warning: byte 0xFF ends the text here, before the rest of it: the report prints \"006 Me\"\n"},
        // A count past the record's data prints NUL bytes, in a rec and a key alike.
        {"rec 55 3 - count 12 chars \"Ann\"\nkey 238 5 count 20 chars \"Ann\"\n",
         "FILE:3:1: warning: count 12 is larger than the record's 6 bytes: the report prints \"Ann\" and NUL bytes after it\n"
         "FILE:4:1: warning: count 20 is larger than the record's 12 bytes: the report prints \"005 A\" and NUL bytes after "
         "it\n"},
    };
    int n = 0;
    for (const check_case &c : cases) {
        const std::string path = write_image("case" + std::to_string(++n) + ".kds",
                                             "kds-image 1\n" + std::string(c.own_language ? "" : "rec 10 0 - w 1\n") +
                                                 c.image);
        check_result r = check(path);
        std::string expected = c.says;
        for (std::size_t p; (p = expected.find("FILE")) != std::string::npos;) expected.replace(p, 4, path);
        EXPECT_EQ(r.output, expected) << c.image;
        EXPECT_EQ(r.status, expected.empty() ? 0 : 1) << c.image;
        EXPECT_EQ(r.errors, "") << c.image;
    }
}

TEST(Check, ImageThatDoesNotLoadWinsTheExitStatus) {
    const std::string clean = write_image("clean.kds", "kds-image 1\nrec 10 0 - w 1\n");
    const std::string unread = write_image("unread.kds", "kds-image 1\nrec 10 0 - w 1\nrec 4242 0 - w 1\n");
    const std::string broken = write_image("broken.kds", "kds-image 1\nrec 10 0\n");
    const std::string typo = write_image("typo.kds", "kds-image 1\nrec 55 0 - char \"Ann\"\n");

    check_result r = check(clean + " " + broken + " " + unread + " " + typo);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.output, unread + ":3:1: warning: record of table 4242, which the report never reads\n");
    EXPECT_EQ(r.errors, broken + ":2:9: error: missing second index\n" +
                        typo + ":2:12: error: unknown item \"char\"; did you mean \"chars\"?\n");

    EXPECT_EQ(check(clean + " " + unread).status, 1);
    EXPECT_EQ(check(clean + " " + clean).status, 0);
    r = check(clean + " /nonexistent/image.kds");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.errors, "kdsprint: /nonexistent/image.kds: No such file or directory\n");

    r = check("- < " + unread);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "(standard input):3:1: warning: record of table 4242, which the report never reads\n");

    r = check("");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.errors.find("check takes one or more image files"), std::string::npos) << r.errors;
}

// -q (--quiet) writes no findings; the exit status alone tells. A file that does not load
// is still named on standard error.
TEST(Check, QuietWritesNoFindings) {
    const std::string clean = write_image("clean.kds", "kds-image 1\nrec 10 0 - w 1\n");
    const std::string unread = write_image("unread.kds", "kds-image 1\nrec 10 0 - w 1\nrec 4242 0 - w 1\n");
    const std::string broken = write_image("broken.kds", "kds-image 1\nrec 10 0\n");
    const struct {
        std::string args;
        int status;
        std::string errors;
    } cases[] = {
        {"--quiet " + clean, 0, ""},
        {clean + " " + unread + " -q", 1, ""},
        {"-q " + unread + " " + broken, 2, broken + ":2:9: error: missing second index\n"},
        {"--quiet /nonexistent/image.kds", 2, "kdsprint: /nonexistent/image.kds: No such file or directory\n"},
    };
    for (const auto &c : cases) {
        check_result r = check(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.output, "") << c.args;
        EXPECT_EQ(r.errors, c.errors) << c.args;
    }
    EXPECT_EQ(check("--quiet").status, 2);  // still a usage error, with its message
}

// The template and the office samples are clean; what check finds in the other samples is
// what they hold on purpose (values without a text in the showcase, an empty image without
// a report language), as tests/golden/samples.check.txt shows.
TEST(Check, SamplesCheckAsTheirGoldenSays) {
    std::vector<std::string> samples;
    for (const auto &f : std::filesystem::directory_iterator(KDS_SOURCE_DIR "/samples"))
        if (f.path().extension() == ".kds") samples.push_back("samples/" + f.path().filename().string());
    std::sort(samples.begin(), samples.end());
    std::string names;
    for (const std::string &s : samples) names += " " + s;
    ASSERT_FALSE(names.empty());
    check_result r = check(names, KDS_SOURCE_DIR);
    EXPECT_EQ(r.status, 1) << r.errors;
    EXPECT_EQ(r.errors, "");
    std::ifstream golden(KDS_SOURCE_DIR "/tests/golden/samples.check.txt", std::ios::binary);
    EXPECT_EQ(r.output, std::string(std::istreambuf_iterator<char>(golden), {}));
    for (const char *clean : {"samples/template.kds:", "samples/office.kds:", "samples/office-changed.kds:"})
        EXPECT_EQ(r.output.find(clean), std::string::npos) << clean;
}

}  // namespace
