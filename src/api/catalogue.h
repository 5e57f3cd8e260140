// What the print library knows of the records it reads, asked by the tool's check of an
// image: which tables and forms of record it reads, which values of a table it shows by
// a text, the module types it names, the width a table's rendering writes, the report
// language of an image, and how one record renders on a report line. The questions of
// records and of the catalogue's constant tables need no call; a rendering runs as one
// call of the library, under its call lock and on its run state.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kds::catalogue {

// An index that names no record.
inline constexpr uint16_t no_index = 0xFFFF;

// Most bytes of one record.
inline constexpr unsigned record_bytes = 512;

// Room of a report line: the most bytes a rendering can put on it.
inline constexpr unsigned line_bytes = 256;

// Element k of a record (bytes 2k and 2k + 1, as the report reads them).
uint16_t record_element(const uint8_t *record, unsigned k);

// ---- Tables read --------------------------------------------------------------------

// Whether the report reads records of `table`.
bool table_read(unsigned table);

// Whether the report reads `table` in the form of the record at (first, second): without
// an index, with the first alone, or with both.
bool form_read(unsigned table, unsigned first, unsigned second);

// The forms in which the report reads `table`, as the indexes of a record statement
// ("- -", "I -", "I J"), in that order.
std::vector<std::string_view> forms_read(unsigned table);

// ---- Values ---------------------------------------------------------------------------

// The values of a table that the report shows as they are meant.
struct known_values {
    // The report shows every value of the table as it is (no enumeration, or one that
    // prints a text for every value it does not name): `values` is empty then.
    bool any_value;
    // Each of the record's first `elements` elements is a value on a line of its own
    // (false: element 0 alone is the value).
    bool by_element;
    unsigned elements;
    // The values with a text, those blank on purpose and those that show another table.
    std::vector<uint16_t> values;
};

known_values values_known(unsigned table);

// The table of the module type of each slot (element 0 of the slot's record), the type
// of a slot without a module, and the module types the report has a name for.
inline constexpr uint16_t module_table = 424;
inline constexpr uint16_t no_module = 0xFFFF;
std::vector<uint16_t> module_types();

// The two codes of a flag that shows one text for 0 and the other for every other value:
// true with them when `table` is such a flag.
bool two_codes(unsigned table, uint16_t &off, uint16_t &on);

// What the value of a table is, where the report shows it in a fixed form: a date (day,
// month and year in elements date_elements), a time (hours, minutes and seconds in
// elements time_elements), or anything else.
enum class value_form { other, date, time };
value_form form_of(unsigned table);
inline constexpr unsigned date_elements[3] = {0, 1, 2};
inline constexpr unsigned time_elements[3] = {1, 2, 3};

// ---- Columns and index ranges ---------------------------------------------------------

// The most characters a value of `table` can show where another column follows it on the
// line: the padding of its column less the space that parts it from the next; 0 when no
// column of the report follows it.
unsigned column_width(unsigned table);

// The table of the call numbers: record (station index, -) holds a station's digits.
inline constexpr uint16_t call_number_table = 56;

// A range of indexes, both ends included.
struct index_range {
    uint16_t first;
    uint16_t last;
};

// The first indexes at which the full and the short report read `table`, in ascending
// ranges: the repeats of the lists that read it (stations 0 to 123 and 144 to 163, trunk
// lines 0 to 19, slots 1 to 6, the entries of a numbered list) and the records the code
// reads by number. Empty when the report reads the table at an index that a value of
// another record names, which can be any index.
std::vector<index_range> index_ranges(unsigned table);

// The same for the second index of the tables read with two.
std::vector<index_range> second_index_ranges(unsigned table);

// The entries of the keyed tables (key TABLE ENTRY) that the station scan reads.
index_range key_entries();

// ---- Stations and ports the report asks about -----------------------------------------

// The stations whose device type the report asks (the station count).
index_range device_stations();

// The slots whose ports the report asks about: slot 0 for its trunk lines, and the slots
// of the port lists.
index_range port_slots();

// The ports of a module of type `type` in slot `slot` whose logical port the report asks,
// as the two values that name a port to the conversion (phylog SLOT B C), in ascending
// order.
struct port_name {
    uint8_t b;
    uint8_t c;
};
std::vector<port_name> logical_ports_asked(uint16_t slot, uint16_t type);

// The relative ports of a module of type `type` in slot `slot` whose physical port the
// report asks (relport SLOT PORT), in ascending order.
std::vector<uint16_t> relative_ports_asked(uint16_t slot, uint16_t type);

// The module type of slot `slot` of image `db`, as the report reads it; no_module when the
// slot holds none. No image is selected after it.
uint16_t slot_module(void *db, uint16_t slot);

// ---- Renderings -----------------------------------------------------------------------

// Whether `table` has a rendering of its records.
bool has_rendering(unsigned table);

// Whether the rendering of `table` shows its value (element 0 of the record; the other
// elements play no part) as a decimal number: true with the amount it adds to the value
// before showing it (1 for numbers counted from 1). Found by rendering values with no
// image selected: a value rendered otherwise (a text, a dash, a call number) is no number.
bool shows_number(unsigned table, uint16_t &plus);

// The report language: byte 0 of record 0 of table 10, one of `language_count`.
inline constexpr uint16_t language_table = 10;
inline constexpr uint16_t language_record = 0;
inline constexpr unsigned language_count = 27;

// The report language of image `db`: true with byte 0 of its record, false when it has
// no such record (the report is printed in German then). No image is selected after it.
bool report_language(void *db, uint8_t &language);

// One record rendered as the report would render it on an empty line, in the language of
// its image.
struct rendered_value {
    uint8_t text[line_bytes];
    unsigned length;
};

// The number a rendering shows: its text is decimal digits with spaces around them, the
// leading zeros of a fixed form among them. False for any other text.
bool shown_number(const rendered_value &value, uint32_t &number);

// Render `record` (record_bytes bytes) as the record (table, first, second) of image `db` read with `count`
// (the low 8 bits of the read; 1 to 255). False when the table has no rendering or the
// call could not run. No image is selected after it.
bool render_record(void *db, uint16_t table, uint16_t first, uint16_t second, uint8_t count,
                   const uint8_t *record, rendered_value &out);

}  // namespace kds::catalogue
