// Reads image files into images. The reader is strict: a file with a fault gives no
// image, so an image that loads holds exactly what its file says. The first fault is
// the message "FILE:LINE:COLUMN: what is wrong" ("FILE: what is wrong" for a fault of
// the file as a whole); a caller that asks for every fault has the read go on at the
// next statement after each one, so that a single read names them all.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>

#include "accs_image.h"
#include "image.h"
#include "nearest_word.h"
#include "utf8_text.h"

namespace kds::accs {

namespace {

// A token of a statement: a word (keyword, number, '-') or a quoted string, whose text is
// kept between the quotes with its escapes still in it.
struct token {
    enum kind_t { end, word, string } kind = end;
    std::string_view text;
};

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The characters that end a word: a blank, the start of a comment, and a quote (which is
// a fault inside a word).
constexpr std::array<bool, 256> ends_word = [] {
    std::array<bool, 256> ends{};
    for (const char c : {' ', '\t', '#', '"'}) ends[static_cast<uint8_t>(c)] = true;
    return ends;
}();

// The first byte from p on that is not ASCII, or end; eight bytes a step.
const char *first_non_ascii(const char *p, const char *end) {
    constexpr uint64_t high_bits = 0x8080808080808080u;
    for (uint64_t eight; end - p >= 8; p += 8) {
        std::memcpy(&eight, p, sizeof eight);
        if ((eight & high_bits) != 0) break;
    }
    while (p != end && static_cast<uint8_t>(*p) < 0x80) ++p;
    return p;
}

// The number of lines of a text: its line ends, and one more for what follows the last.
std::size_t count_lines(std::string_view text) {
    std::size_t lines = 1;
    const char *const end = text.data() + text.size();
    for (const char *p = text.data(); (p = static_cast<const char *>(std::memchr(p, '\n', std::size_t(end - p)))); ++p)
        ++lines;
    return lines;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Dial digit codes of the characters a digit string may hold; -1 for any other.
int digit_code(uint32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    switch (c) {
    case '*': return 11;
    case '#': return 12;
    case '~': return 13;
    case ' ': return 14;
    default: return -1;
    }
}

// The header, the first statement of every image file.
constexpr const char *header_text = "kds-image 1";

// The word that sets the read count of a record, in front of its items.
constexpr std::string_view count_word = "count";

// The logical port of a phylog statement for a port that has none.
constexpr std::string_view none_word = "none";

// The highest code point of ISO 8859-1, the character set of the report: a character of
// a string is stored as the byte of its code point.
constexpr uint32_t last_report_char = 0xFF;

// One character of a quoted string: a code point, or the byte of a \xHH escape, with the
// text that wrote it.
struct string_char {
    uint32_t value;
    bool escaped_byte;
    std::string_view written;
};

// Most keywords of one kind (statements, items) that a message may offer.
constexpr std::size_t max_keywords = 8;

constexpr unsigned key_prefix_bytes = 6;  // entry, 0xFFFD, 0 in front of a keyed record
constexpr uint16_t key_marker = 0xFFFD;
constexpr uint16_t no_index = 0xFFFF;

// Most record bytes reserved at once; a larger image's arena grows as it fills.
constexpr std::size_t most_reserved_record_bytes = std::size_t(4) << 20;

// Lists a fault in `errors`, or counts it once the list is full. The text is cut to fit,
// at the start of a UTF-8 character.
void list_error(accs_load_errors &errors, unsigned line, unsigned column, std::string_view what) {
    if (errors.listed == ACCS_LISTED_ERRORS) {
        ++errors.more;
        return;
    }
    accs_load_error &e = errors.error[errors.listed++];
    e.line = line;
    e.column = column;
    std::size_t n = std::min(what.size(), sizeof e.what - 1);
    if (n < what.size())
        while (n > 0 && (static_cast<uint8_t>(what[n]) & 0xC0) == 0x80) --n;
    std::memcpy(e.what, what.data(), n);
    e.what[n] = '\0';
}

class parser {
public:
    // The first fault goes into err (err_size bytes), every fault into `errors` when it
    // is given; without it the read ends at the first fault.
    parser(std::string_view text, const char *name, char *err, std::size_t err_size, accs_load_errors *errors)
        : text_(text), name_(name), err_(err), err_size_(err_size), errors_(errors) {}

    // Reads the whole text; null after a fault.
    std::unique_ptr<accs_image> parse();

private:
    // One statement or item keyword and the member that reads the rest of it.
    struct keyword {
        std::string_view name;
        bool (parser::*read)();
    };
    static const keyword statements[];
    static const keyword items[];

    bool fail(const char *format, ...) __attribute__((format(printf, 2, 3)));
    bool fail_file(const char *format, ...) __attribute__((format(printf, 2, 3)));
    void write_fault(bool at_place, const char *format, va_list args) __attribute__((format(printf, 3, 0)));
    bool fail_repeated(uint64_t key, uint32_t first_line);
    bool fail_unknown(const char *what, std::string_view word, const keyword *known, std::size_t count,
                      std::string_view also = {});
    unsigned column_of(const char *p);
    void start_line(std::string_view line);
    uint32_t statement_column() { return column_of(statement_place_); }

    bool next(token &t);
    void unread(const char *place);
    bool next_plain_number(uint64_t max, uint64_t &out);
    bool number(const token &t, const char *what, uint64_t max, uint64_t &out);
    bool next_number(const char *what, uint64_t max, uint64_t &out);
    bool next_index(const char *what, uint16_t &out);
    bool end_of_statement();
    bool header(const token &t, std::string_view line);
    bool line_is_utf8();
    bool statement();

    bool read_country();
    bool read_device();
    bool read_phylog();
    bool read_relport();
    bool read_rec();
    bool read_key();
    bool read_repeated_header();
    bool read_record(uint16_t table, uint16_t idx1, uint16_t idx2, bool keyed);
    bool read_record_bytes(uint16_t table, uint16_t idx1, uint16_t idx2, bool keyed);

    bool read_w();
    bool read_b();
    bool read_digits();
    bool read_bdigits();
    bool read_chars();
    bool read_bchars();
    bool read_u32();
    bool read_values(const char *item, const char *what, uint64_t max, unsigned width);
    bool read_digit_string(const char *item, bool element_layout);
    bool read_char_string(const char *item, bool element_layout);
    bool string_operand(const char *item, std::string_view &raw);
    template <class Emit> bool decode(std::string_view raw, Emit emit);
    bool put(uint8_t byte);
    bool put_word(uint16_t w) { return put(static_cast<uint8_t>(w)) && put(static_cast<uint8_t>(w >> 8)); }

    bool add(const entry &e);
    entry_place statement_place() { return {line_, statement_column()}; }

    std::string_view text_;
    const char *name_;
    char *err_;
    std::size_t err_size_;
    accs_load_errors *errors_;
    std::size_t faults_ = 0;   // faults found so far
    unsigned fault_line_ = 0;  // the line of the last fault at a place
    bool stopped_ = false;     // a fault of the file as a whole ended the read
    bool header_seen_ = false;
    accs_image *image_ = nullptr;
    unsigned line_ = 0;
    std::string_view line_text_;  // the current line, without its line end
    std::string_view rest_;       // the part of the current line not yet read
    // The place in the current line that a fault names, and that the bytes put into a
    // record take their column from: the token read last, or the character of a string
    // being decoded.
    const char *place_ = nullptr;
    const char *statement_place_ = nullptr;  // the keyword of the current statement
    const char *counted_to_ = nullptr;        // column_of: characters counted up to here ...
    unsigned counted_column_ = 1;             // ... which is this column
    const char *non_ascii_ = nullptr;  // the first byte that is not ASCII from the current line on
    bool line_is_ascii_ = false;       // the current line holds none: a byte is a character
    std::size_t record_start_ = 0;  // the first byte of the record being read, in the arena
    std::size_t record_len_ = 0;
};

// Statements of an image file, after the header. Both keyword tables are constant data
// (constinit): loading the library runs no constructor for them.
constinit const parser::keyword parser::statements[] = {
    {"rec", &parser::read_rec},
    {"key", &parser::read_key},
    {"country", &parser::read_country},
    {"device", &parser::read_device},
    {"phylog", &parser::read_phylog},
    {"relport", &parser::read_relport},
    {"kds-image", &parser::read_repeated_header},
};

// Items of a record, appended to its bytes in the order written.
constinit const parser::keyword parser::items[] = {
    {"w", &parser::read_w},
    {"b", &parser::read_b},
    {"digits", &parser::read_digits},
    {"bdigits", &parser::read_bdigits},
    {"chars", &parser::read_chars},
    {"bchars", &parser::read_bchars},
    {"u32", &parser::read_u32},
};

// The column of the character at p of the current line, counted in characters from 1.
// The line is known to be UTF-8 up to p, so every byte that does not continue a
// character begins one. Places mostly move forward, so counting goes on from the last.
unsigned parser::column_of(const char *p) {
    if (line_is_ascii_) return static_cast<unsigned>(p - line_text_.data()) + 1;
    if (p < counted_to_) {
        counted_to_ = line_text_.data();
        counted_column_ = 1;
    }
    for (; counted_to_ < p; ++counted_to_)
        if ((static_cast<uint8_t>(*counted_to_) & 0xC0) != 0x80) ++counted_column_;
    return counted_column_;
}

void parser::start_line(std::string_view line) {
    line_text_ = rest_ = line;
    place_ = statement_place_ = counted_to_ = line.data();
    counted_column_ = 1;
    const char *const text_end = text_.data() + text_.size();
    if (non_ascii_ < line.data()) non_ascii_ = first_non_ascii(line.data(), text_end);
    line_is_ascii_ = non_ascii_ >= line.data() + line.size();
}

// Notes a fault at the line and column of place_, or of the file as a whole. The first
// goes into err as "FILE:LINE:COLUMN: message" ("FILE: message"), each into the list of
// errors; a statement has one fault at most, the first its reader met.
void parser::write_fault(bool at_place, const char *format, va_list args) {
    if (at_place && faults_ > 0 && fault_line_ == line_) return;
    const unsigned line = at_place ? line_ : 0, column = at_place ? column_of(place_) : 0;
    if (at_place) fault_line_ = line_;
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string what(length > 0 ? std::size_t(length) : 0, '\0');
    std::vsnprintf(what.data(), what.size() + 1, format, args);
    if (faults_++ == 0 && err_ != nullptr && err_size_ > 0) {
        if (at_place)
            std::snprintf(err_, err_size_, "%s:%u:%u: %s", name_, line, column, what.c_str());
        else
            std::snprintf(err_, err_size_, "%s: %s", name_, what.c_str());
    }
    if (errors_ != nullptr) list_error(*errors_, line, column, what);
}

// A fault at place_. Returns false, so that readers can end with it.
bool parser::fail(const char *format, ...) {
    va_list args;
    va_start(args, format);
    write_fault(true, format, args);
    va_end(args);
    return false;
}

// A fault of the file as a whole, which ends the read.
bool parser::fail_file(const char *format, ...) {
    va_list args;
    va_start(args, format);
    write_fault(false, format, args);
    va_end(args);
    stopped_ = true;
    return false;
}

// An unknown word where one of `known` (or `also`) belongs, with the nearest of them
// when one is near.
bool parser::fail_unknown(const char *what, std::string_view word, const keyword *known, std::size_t count,
                          std::string_view also) {
    std::string_view names[max_keywords + 1];
    std::size_t n = 0;
    for (std::size_t i = 0; i < count && n < max_keywords; ++i) names[n++] = known[i].name;
    if (!also.empty()) names[n++] = also;
    const std::string_view best = nearest_word(word, std::span(names, n), [](std::string_view w) { return w; });
    if (best.empty()) return fail("unknown %s \"%.*s\"", what, int(word.size()), word.data());
    return fail("unknown %s \"%.*s\"; did you mean \"%.*s\"?", what, int(word.size()), word.data(),
                int(best.size()), best.data());
}

std::unique_ptr<accs_image> parser::parse() {
    auto image = std::make_unique<accs_image>();
    image_ = image.get();
    // A statement takes a line of its own and at least a few bytes: room for that many
    // entries at once.
    const std::size_t lines = count_lines(text_);
    image_->entries.reserve(std::min(lines, text_.size() / 8 + 1));
    // A byte of a record takes at least half a byte of text (a character of a chars string
    // writes two), so the arena never outgrows this room in an image of up to 2 MiB.
    const std::size_t record_bytes = std::min(2 * text_.size(), most_reserved_record_bytes);
    image_->arena.reserve(record_bytes);
    // The columns of record bytes serve only messages of a parse that lists errors (the
    // findings of check); a plain load keeps none and touches none of their pages.
    if (errors_ != nullptr) image_->columns.reserve(record_bytes);
    std::size_t pos = text_.starts_with(utf8_byte_order_mark) ? utf8_byte_order_mark.size() : 0;
    if (text_.starts_with("\xFF\xFE") || text_.starts_with("\xFE\xFF")) {
        fail_file("the file is UTF-16 text; image files are UTF-8 text");
        return nullptr;
    }
    non_ascii_ = first_non_ascii(text_.data() + pos, text_.data() + text_.size());
    while (pos < text_.size()) {
        std::size_t eol = text_.find('\n', pos);
        if (eol == std::string_view::npos) eol = text_.size();
        std::string_view line = text_.substr(pos, eol - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        start_line(line);
        pos = eol + 1;
        ++line_;
        // After a fault the read goes on at the next line, once the header has shown
        // that the file is an image file.
        if (!statement() && (errors_ == nullptr || !header_seen_ || stopped_)) return nullptr;
    }
    if (!header_seen_ && faults_ == 0) fail_file("missing header \"%s\": the file holds no statement", header_text);
    if (faults_ > 0) return nullptr;
    image->held_tables = image->entries.held_table_bits();
    return image;
}

// Reads the statement of the current line, if it holds one. False after a fault.
bool parser::statement() {
    if (!line_is_utf8()) return false;
    token t;
    if (!next(t)) return false;
    if (t.kind == token::end) return true;  // blank line or comment
    statement_place_ = place_;
    if (!header_seen_) return header(t, line_text_);
    const keyword *k = nullptr;
    if (t.kind == token::word) {
        for (const keyword &s : statements)
            if (s.name == t.text) {
                k = &s;
                break;
            }
    }
    if (k == nullptr) {
        if (t.kind == token::string) return fail("a statement begins with a keyword, not a string");
        return fail_unknown("statement", t.text, statements, std::size(statements));
    }
    return (this->*k->read)();
}

// Every byte of the current line belongs to a well-formed UTF-8 character. A fault names
// the first byte that does not, at its column.
bool parser::line_is_utf8() {
    if (line_is_ascii_) return true;
    for (std::size_t i = 0; i < rest_.size();) {
        const utf8_char c = decode_utf8(rest_.substr(i));
        if (c.length == 0) {
            const unsigned byte = static_cast<uint8_t>(rest_[i]);
            place_ = rest_.data() + i;
            return fail("byte 0x%02X is not UTF-8: image files are UTF-8 text (in a string, \\x%02X writes that byte)",
                        byte, byte);
        }
        i += c.length;
    }
    return true;
}

// The next token of the current line; kind end at the end of the line or at a comment.
// The place is the token's first character, or where a token would have been.
bool parser::next(token &t) {
    const char *p = rest_.data();
    const char *const end = p + rest_.size();
    while (p != end && is_blank(*p)) ++p;
    place_ = p;
    rest_ = {p, std::size_t(end - p)};
    t = token{};
    if (p == end || *p == '#') return true;
    if (*p == '"') {
        // A backslash takes the next character with it, so \" does not end the string.
        std::size_t j = 1;
        while (j < rest_.size() && rest_[j] != '"') j += rest_[j] == '\\' ? 2 : 1;
        if (j >= rest_.size()) return fail("unterminated string");
        t = {token::string, rest_.substr(1, j - 1)};
        rest_.remove_prefix(j + 1);
        if (!rest_.empty() && !is_blank(rest_[0]) && rest_[0] != '#') {
            place_ = rest_.data();
            return fail("missing space after string");
        }
        return true;
    }
    const char *w = p;
    while (w != end && !ends_word[static_cast<uint8_t>(*w)]) ++w;
    if (w != end && *w == '"') {
        place_ = w;
        return fail("stray quote after \"%.*s\"", int(w - p), p);
    }
    t = {token::word, {p, std::size_t(w - p)}};
    rest_ = {w, std::size_t(end - w)};
    return true;
}

// A decimal or 0x hexadecimal number from 0 to max.
bool parser::number(const token &t, const char *what, uint64_t max, uint64_t &out) {
    if (t.kind == token::end) return fail("missing %s", what);
    if (t.kind == token::string) return fail("%s expected, found a string", what);
    std::string_view s = t.text;
    unsigned base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    // v stays at most max, which is below 2^32, so v * base + d never overflows.
    uint64_t v = 0;
    bool too_big = false;
    for (char c : s) {
        int d = base == 16 ? hex_value(c) : (is_digit(c) ? c - '0' : -1);
        if (d < 0) return fail("%s \"%.*s\" is not a number", what, int(t.text.size()), t.text.data());
        v = v * base + static_cast<unsigned>(d);
        if (v > max) {
            too_big = true;
            v = max;
        }
    }
    if (too_big) {
        return fail("%s %.*s out of range (0..%llu)", what, int(t.text.size()), t.text.data(),
                    static_cast<unsigned long long>(max));
    }
    out = v;
    return true;
}

// Puts back the token that next() read last, so that the next read finds it again, and
// the place back to `place`, where it was before that read.
void parser::unread(const char *place) {
    rest_ = {place_, std::size_t(line_text_.data() + line_text_.size() - place_)};
    place_ = place;
}

// The next token when it is a plain decimal number from 0 to max (most tokens of an
// image), read straight from the line. For any other token it returns false having read
// nothing but the blanks in front of it, and leaves the token to next() and number(),
// which read it and name what is wrong with it.
bool parser::next_plain_number(uint64_t max, uint64_t &out) {
    const char *p = rest_.data();
    const char *const end = p + rest_.size();
    while (p != end && is_blank(*p)) ++p;
    rest_ = {p, std::size_t(end - p)};
    const char *q = p;
    uint64_t v = 0;
    for (; q != end && is_digit(*q) && v <= max; ++q) v = v * 10 + static_cast<unsigned>(*q - '0');
    if (q == p || v > max || (q != end && !is_blank(*q) && *q != '#')) return false;
    place_ = p;
    rest_ = {q, std::size_t(end - q)};
    out = v;
    return true;
}

bool parser::next_number(const char *what, uint64_t max, uint64_t &out) {
    if (next_plain_number(max, out)) return true;
    token t;
    return next(t) && number(t, what, max, out);
}

// A record index: a number from 0 to 65535, or '-' for no index (0xFFFF).
bool parser::next_index(const char *what, uint16_t &out) {
    if (uint64_t v; next_plain_number(0xFFFF, v)) {
        out = static_cast<uint16_t>(v);
        return true;
    }
    token t;
    if (!next(t)) return false;
    if (t.kind == token::word && t.text == "-") {
        out = no_index;
        return true;
    }
    uint64_t v;
    if (!number(t, what, 0xFFFF, v)) return false;
    out = static_cast<uint16_t>(v);
    return true;
}

bool parser::end_of_statement() {
    token t;
    if (!next(t)) return false;
    if (t.kind == token::end) return true;
    if (t.kind == token::string) return fail("unexpected string at the end of the statement");
    return fail("unexpected \"%.*s\" at the end of the statement", int(t.text.size()), t.text.data());
}

// The statement of a line as written: without the blanks around it and without its
// comment, cut to 40 bytes at a character boundary.
std::string_view statement_text(std::string_view line) {
    bool quoted = false;
    std::size_t end = 0;
    for (; end < line.size(); ++end) {
        if (quoted && line[end] == '\\') ++end;
        else if (line[end] == '"') quoted = !quoted;
        else if (!quoted && line[end] == '#') break;
    }
    line = line.substr(0, std::min(end, line.size()));
    while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
    while (!line.empty() && is_blank(line.back())) line.remove_suffix(1);
    constexpr std::size_t shown = 40;
    if (line.size() > shown) {
        std::size_t cut = shown;
        while (cut > 0 && (static_cast<uint8_t>(line[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
        line = line.substr(0, cut);
    }
    return line;
}

// The header "kds-image 1", the first statement of every image. A fault says what the
// header must be; a first statement of another kind is shown as written.
bool parser::header(const token &t, std::string_view line) {
    if (t.kind != token::word || t.text != "kds-image") {
        const std::string_view found = statement_text(line);
        return fail("missing header: the first statement must be \"%s\", found \"%.*s\"", header_text,
                    int(found.size()), found.data());
    }
    token v;
    uint64_t version;
    if (!next(v)) return false;
    if (v.kind == token::end) return fail("missing image version: the header is \"%s\"", header_text);
    if (!number(v, "image version", 0xFFFF, version)) return false;
    if (version != 1)
        return fail("image version %llu is not supported: the header is \"%s\"",
                    static_cast<unsigned long long>(version), header_text);
    header_seen_ = true;
    return end_of_statement();
}

bool parser::read_repeated_header() { return fail("header \"kds-image\" repeated"); }

// Adds an entry; a key already present is a fault that names its first line.
bool parser::add(const entry &e) {
    if (const entry_place *old = image_->entries.insert(e, statement_place())) return fail_repeated(e.key, old->line);
    return true;
}

// The fault of a statement whose key an earlier one set, named as its statement names
// it. The name is made here only, not for every statement read.
bool parser::fail_repeated(uint64_t key, uint32_t first_line) {
    const unsigned a = uint16_t(key >> 32), b = uint16_t(key >> 16), c = uint16_t(key);
    place_ = statement_place_;
    switch (static_cast<entry_kind>(key >> 56)) {
    case entry_kind::record: {
        char i1[8] = "-", i2[8] = "-";
        if (b != no_index) std::snprintf(i1, sizeof i1, "%u", b);
        if (c != no_index) std::snprintf(i2, sizeof i2, "%u", c);
        return fail("record %u %s %s repeated (first at line %u)", a, i1, i2, unsigned(first_line));
    }
    case entry_kind::keyed_record:
        return fail("key %u of table %u repeated (first at line %u)", b, a, unsigned(first_line));
    case entry_kind::device:
        return fail("device of station %u repeated (first at line %u)", a, unsigned(first_line));
    case entry_kind::phylog:
        return fail("phylog of slot %u port %u %u repeated (first at line %u)", a, b, c, unsigned(first_line));
    case entry_kind::relport:
        return fail("relport of slot %u port %u repeated (first at line %u)", a, b, unsigned(first_line));
    }
    return fail("statement repeated (first at line %u)", unsigned(first_line));
}

// country N
bool parser::read_country() {
    uint64_t code;
    if (!next_number("country code", 0xFFFF, code) || !end_of_statement()) return false;
    if (image_->country_line != 0) {
        place_ = statement_place_;
        return fail("country repeated (first at line %u)", image_->country_line);
    }
    image_->country = static_cast<uint16_t>(code);
    image_->country_line = line_;
    image_->country_column = column_of(statement_place_);
    return true;
}

// device STATION TYPE
bool parser::read_device() {
    uint64_t station, type;
    if (!next_number("station", 0xFFFF, station) || !next_number("device type", 0xFF, type) || !end_of_statement())
        return false;
    return add({make_key(entry_kind::device, uint16_t(station)), 0, 0, uint16_t(type)});
}

// phylog SLOT B C LOGICAL, or phylog SLOT B C none for a port without a logical port.
bool parser::read_phylog() {
    uint64_t slot, b, c, logical = 0;
    if (!next_number("slot", 0xFFFF, slot) || !next_number("port byte B", 0xFF, b) ||
        !next_number("port byte C", 0xFF, c))
        return false;
    token t;
    if (!next(t)) return false;
    bool assigned = !(t.kind == token::word && t.text == none_word);
    if (assigned && t.kind == token::word && !is_digit(t.text[0]) &&
        !nearest_word(t.text, std::span(&none_word, 1), [](std::string_view w) { return w; }).empty())
        return fail("logical port \"%.*s\" is not a number; did you mean \"%.*s\"?", int(t.text.size()), t.text.data(),
                    int(none_word.size()), none_word.data());
    if (assigned && !number(t, "logical port", 0xFFFF, logical)) return false;
    if (!end_of_statement()) return false;
    return add({make_key(entry_kind::phylog, uint16_t(slot), uint16_t(b), uint16_t(c)), 0, uint16_t(assigned),
                uint16_t(logical)});
}

// relport SLOT PORT PHYS
bool parser::read_relport() {
    uint64_t slot, port, phys;
    if (!next_number("slot", 0xFFFF, slot) || !next_number("relative port", 0xFFFF, port) ||
        !next_number("physical port", 0xFFFF, phys) || !end_of_statement())
        return false;
    return add({make_key(entry_kind::relport, uint16_t(slot), uint16_t(port)), 0, 0, uint16_t(phys)});
}

// rec TABLE IDX1 IDX2 [count N] ITEM...
bool parser::read_rec() {
    uint64_t table;
    uint16_t idx1, idx2;
    if (!next_number("table", 0xFFFF, table)) return false;
    if (is_keyed_table(unsigned(table)))
        return fail("table %u is keyed: write its records with \"key\"", unsigned(table));
    if (!next_index("first index", idx1) || !next_index("second index", idx2)) return false;
    return read_record(uint16_t(table), idx1, idx2, false);
}

// key TABLE ENTRY [count N] ITEM...
bool parser::read_key() {
    uint64_t table, key;
    if (!next_number("table", 0xFFFF, table)) return false;
    if (!is_keyed_table(unsigned(table)))
        return fail("table %u is not keyed: \"key\" is for tables 83 and 238", unsigned(table));
    if (!next_number("key", 0xFFFF, key)) return false;
    return read_record(uint16_t(table), uint16_t(key), 0, true);
}

// The rest of a rec or key statement: the optional read count and the items. A keyed
// record begins with its key, 0xFFFD and 0. Its bytes go straight to the end of the arena,
// and leave it again when the statement has a fault.
bool parser::read_record(uint16_t table, uint16_t idx1, uint16_t idx2, bool keyed) {
    record_start_ = image_->arena.size();
    record_len_ = 0;
    if (read_record_bytes(table, idx1, idx2, keyed)) return true;
    image_->arena.resize(record_start_);
    if (errors_ != nullptr) image_->columns.resize(record_start_);
    return false;
}

bool parser::read_record_bytes(uint16_t table, uint16_t idx1, uint16_t idx2, bool keyed) {
    if (keyed) {
        put_word(idx1);
        put_word(key_marker);
        put_word(0);
    }
    uint64_t count = 0;
    bool count_given = false;
    token t;
    if (!next(t)) return false;
    if (t.kind == token::word && t.text == count_word) {
        if (!next_number("count", 0xFFFF, count) || !next(t)) return false;
        count_given = true;
    }
    while (t.kind != token::end) {
        if (t.kind == token::string) return fail("item name expected before a string");
        if (t.text == count_word) return fail("count must come before the items");
        const keyword *k = nullptr;
        for (const keyword &item : items)
            if (item.name == t.text) {
                k = &item;
                break;
            }
        if (k == nullptr) return fail_unknown("item", t.text, items, std::size(items), count_word);
        if (!(this->*k->read)() || !next(t)) return false;
    }
    if (!count_given) count = keyed ? record_len_ - key_prefix_bytes : (record_len_ + 1) / 2;

    if (record_start_ > UINT32_MAX - record_len_) return fail_file("image too large");
    return add({keyed ? make_key(entry_kind::keyed_record, table, idx1)
                      : make_key(entry_kind::record, table, idx1, idx2),
                static_cast<uint32_t>(record_start_), static_cast<uint16_t>(record_len_),
                static_cast<uint16_t>(count)});
}

// Appends a byte to the record, with the column of the place that wrote it.
bool parser::put(uint8_t byte) {
    if (record_len_ == max_record_bytes) return fail("record longer than %zu bytes", max_record_bytes);
    image_->arena.push_back(byte);
    if (errors_ != nullptr) image_->columns.push_back(column_of(place_));
    ++record_len_;
    return true;
}

// One or more numbers up to the next item, each stored in `width` bytes, low byte first.
bool parser::read_values(const char *item, const char *what, uint64_t max, unsigned width) {
    unsigned n = 0;
    for (token t;; ++n) {
        uint64_t v;
        if (!next_plain_number(max, v)) {
            const char *before = place_;
            if (!next(t)) return false;
            if (t.kind != token::word || !is_digit(t.text[0])) {
                unread(before);
                break;
            }
            if (!number(t, what, max, v)) return false;
        }
        for (unsigned i = 0; i < width; ++i)
            if (!put(static_cast<uint8_t>(v >> (8 * i)))) return false;
    }
    if (n == 0) return fail("%s needs at least one value", item);
    return true;
}

bool parser::read_w() { return read_values("w", "w value", 0xFFFF, 2); }
bool parser::read_b() { return read_values("b", "b value", 0xFF, 1); }

// u32 V: exactly one 32-bit amount.
bool parser::read_u32() {
    uint64_t v;
    if (!next_number("u32 value", 0xFFFFFFFF, v)) return false;
    for (unsigned i = 0; i < 4; ++i)
        if (!put(static_cast<uint8_t>(v >> (8 * i)))) return false;
    return true;
}

bool parser::string_operand(const char *item, std::string_view &raw) {
    token t;
    if (!next(t)) return false;
    if (t.kind != token::string) return fail("%s needs a quoted string", item);
    raw = t.text;
    return true;
}

// Calls emit(string_char) for every character of a string, escapes decoded; stops at the
// first emit that fails. The line is known to be UTF-8.
template <class Emit> bool parser::decode(std::string_view raw, Emit emit) {
    for (std::size_t i = 0; i < raw.size();) {
        place_ = raw.data() + i;
        string_char c{};
        if (static_cast<uint8_t>(raw[i]) < 0x80 && raw[i] != '\\') {
            c = {static_cast<uint8_t>(raw[i]), false, raw.substr(i, 1)};
        } else if (raw[i] != '\\') {
            const utf8_char u = decode_utf8(raw.substr(i));
            c = {u.code, false, raw.substr(i, u.length)};
        } else if (raw[i + 1] == '"' || raw[i + 1] == '\\') {  // the tokenizer keeps a character after '\'
            c = {static_cast<uint8_t>(raw[i + 1]), false, raw.substr(i, 2)};
        } else if (raw[i + 1] == 'x' && i + 3 < raw.size() && hex_value(raw[i + 2]) >= 0 &&
                   hex_value(raw[i + 3]) >= 0) {
            c = {static_cast<uint32_t>(hex_value(raw[i + 2]) * 16 + hex_value(raw[i + 3])), true, raw.substr(i, 4)};
        } else {
            return fail("bad escape \"\\%c\" in string (use \\\", \\\\ or \\xHH)", raw[i + 1]);
        }
        i += c.written.size();
        if (!emit(c)) return false;
    }
    return true;
}

// A packed digit string: two digit codes a byte, the first in the high nibble, ended by
// code 15. In element layout every pair byte is followed by a zero high byte. A byte
// takes the column of its first digit; the end byte of an even number of digits that of
// the closing quote.
bool parser::read_digit_string(const char *item, bool element_layout) {
    std::string_view raw;
    if (!string_operand(item, raw)) return false;
    int high = -1;  // first code of a pair still waiting for its second
    const char *high_place = nullptr;
    auto put_pair = [&](int pair) {
        if (high >= 0) place_ = high_place;
        return put(static_cast<uint8_t>(pair)) && (!element_layout || put(0));
    };
    bool ok = decode(raw, [&](const string_char &c) {
        int code = digit_code(c.value);
        if (code < 0) {
            if (c.value > ' ' && c.value < 0x7F)
                return fail("%s: '%c' is not a dial digit (0-9 * # ~ space)", item, char(c.value));
            if (c.escaped_byte || c.value < 0x80)
                return fail("%s: byte 0x%02X is not a dial digit (0-9 * # ~ space)", item, unsigned(c.value));
            return fail("%s: '%.*s' is not a dial digit (0-9 * # ~ space)", item, int(c.written.size()),
                        c.written.data());
        }
        if (high < 0) {
            high = code;
            high_place = place_;
            return true;
        }
        bool stored = put_pair(high << 4 | code);
        high = -1;
        return stored;
    });
    if (!ok) return false;
    place_ = raw.data() + raw.size();  // the closing quote
    return put_pair(high < 0 ? 0xFF : (high << 4 | 0x0F));
}

// One character a byte, or one a 16-bit element with a zero high byte: the byte of the
// character in ISO 8859-1, or the byte an escape gives.
bool parser::read_char_string(const char *item, bool element_layout) {
    std::string_view raw;
    if (!string_operand(item, raw)) return false;
    return decode(raw, [&](const string_char &c) {
        if (c.value > last_report_char)
            return fail("%s: '%.*s' (U+%04X) is not in ISO 8859-1, the character set of the report", item,
                        int(c.written.size()), c.written.data(), unsigned(c.value));
        const uint8_t byte = static_cast<uint8_t>(c.value);
        return put(byte) && (!element_layout || put(0));
    });
}

bool parser::read_digits() { return read_digit_string("digits", true); }
bool parser::read_bdigits() { return read_digit_string("bdigits", false); }
bool parser::read_chars() { return read_char_string("chars", true); }
bool parser::read_bchars() { return read_char_string("bchars", false); }

void write_message(char *err, std::size_t err_size, const char *name, const char *message) {
    if (err != nullptr && err_size > 0) std::snprintf(err, err_size, "%s: %s", name, message);
}

// Parses a text; failures of memory are reported like faults of the file.
accs_image *parse_text(std::string_view text, const char *name, char *err, std::size_t err_size,
                       accs_load_errors *errors) {
    const char *failure;
    try {
        parser p(text, name, err, err_size, errors);
        std::unique_ptr<accs_image> image = p.parse();
        return image.release();
    } catch (const std::bad_alloc &) {
        failure = "out of memory";
    } catch (...) {
        failure = "unexpected failure while reading the image";
    }
    write_message(err, err_size, name, failure);
    if (errors != nullptr) list_error(*errors, 0, 0, failure);
    return nullptr;
}

}  // namespace

}  // namespace kds::accs

accs_image *accs_parse_image(const char *text, size_t length, const char *name, char *err, size_t err_size) {
    if (err != nullptr && err_size > 0) err[0] = '\0';
    if (name == nullptr) name = "image";
    if (text == nullptr && length > 0) {
        kds::accs::write_message(err, err_size, name, "no text");
        return nullptr;
    }
    return kds::accs::parse_text(std::string_view(text == nullptr ? "" : text, length), name, err, err_size, nullptr);
}

accs_image *accs_parse_image_errors(const char *text, size_t length, accs_load_errors *errors) {
    if (errors == nullptr) return nullptr;
    errors->listed = errors->more = 0;
    if (text == nullptr && length > 0) {
        kds::accs::list_error(*errors, 0, 0, "no text");
        return nullptr;
    }
    return kds::accs::parse_text(std::string_view(text == nullptr ? "" : text, length), "image", nullptr, 0, errors);
}

accs_image *accs_load_image(const char *path, char *err, size_t err_size) {
    if (err != nullptr && err_size > 0) err[0] = '\0';
    if (path == nullptr) {
        kds::accs::write_message(err, err_size, "(null)", "no file name");
        return nullptr;
    }
    std::FILE *f = std::fopen(path, "rb");
    if (f == nullptr) {
        kds::accs::write_message(err, err_size, path, std::strerror(errno));
        return nullptr;
    }
    accs_image *image = nullptr;
    try {
        std::string text;
        char block[65536];
        std::size_t n;
        // At most one byte past the largest image, the text growing no further than that.
        constexpr std::size_t most = ACCS_MAX_IMAGE_BYTES + 1;
        while (text.size() < most && (n = std::fread(block, 1, sizeof block, f)) > 0) {
            n = std::min(n, most - text.size());
            if (text.size() + n > text.capacity()) text.reserve(std::min(most, 2 * (text.size() + n)));
            text.append(block, n);
        }
        if (std::ferror(f)) {
            kds::accs::write_message(err, err_size, path, std::strerror(errno));
        } else if (text.size() > ACCS_MAX_IMAGE_BYTES) {
            kds::accs::write_message(err, err_size, path, ACCS_TOO_LARGE_MESSAGE);
        } else {
            image = kds::accs::parse_text(text, path, err, err_size, nullptr);
        }
    } catch (const std::bad_alloc &) {
        kds::accs::write_message(err, err_size, path, "out of memory");
    }
    std::fclose(f);
    return image;
}
