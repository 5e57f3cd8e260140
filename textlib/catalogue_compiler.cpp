// Compiles the text catalogues of a directory into the C++ source of a language text
// library: the eight text families of the 27 languages. A language without a catalogue
// exports the base language's objects under its own names (aliases, no copies).
//
//   catalogue_compiler DIR BASE DEFAULT OUT
//
// DEFAULT is the text of a number without a text in any catalogue: a printf format of
// the number such as T%u, or the word empty.
//
// Catalogue lines (one file per language, DIR/<suffix>.txt):
//   # comment
//   NUMBER text                 text number NUMBER of the texte_ family
//   @day N text                 entry N of day_texts_ (likewise @month, @call, @info)
//   @co_titel_delta text        the single texts (likewise @co_titel_neu, @co_lost)
// A text runs from after the single space that follows the key to the end of the line;
// written in double quotes it may hold leading or trailing spaces and the escapes
// \" \\ \n \r \t and \xHH.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr unsigned texte_entries = 2048;

const char *const languages[] = {"brd", "usa", "fra", "gbr", "spa", "itl", "ndl", "por", "fin",
                                 "tsc", "dan", "swe", "nor", "tur", "tlk", "pol", "hun", "rus",
                                 "gre", "slo", "cro", "chn", "lit", "let", "est", "slw", "kat"};

const char *const array_families[] = {"day", "month", "call", "info"};
const char *const array_symbols[] = {"day_texts_", "month_texts_", "call_texte_", "info_texte_"};
const char *const single_families[] = {"co_titel_delta", "co_titel_neu", "co_lost"};
const char *const single_symbols[] = {"co_titel_delta_", "co_titel_neu_", "co_lost_"};

struct catalogue {
    std::map<unsigned, std::string> texte;
    std::map<std::string, std::map<unsigned, std::string>> arrays;
    std::map<std::string, std::string> singles;
};

[[noreturn]] void fail(const std::string &where, const std::string &what) {
    std::fprintf(stderr, "%s: %s\n", where.c_str(), what.c_str());
    std::exit(1);
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string parse_text(const std::string &raw, const std::string &where) {
    if (raw.empty() || raw[0] != '"') return raw;
    if (raw.size() < 2 || raw.back() != '"') fail(where, "unterminated quoted text");
    std::string out;
    for (std::size_t i = 1; i + 1 < raw.size(); ++i) {
        char c = raw[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i + 2 >= raw.size()) fail(where, "escape at end of text");
        char e = raw[++i];
        switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'x': {
            int hi = i + 1 < raw.size() - 1 ? hex_value(raw[i + 1]) : -1;
            int lo = i + 2 < raw.size() - 1 ? hex_value(raw[i + 2]) : -1;
            if (hi < 0 || lo < 0) fail(where, "\\x needs two hexadecimal digits");
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
            break;
        }
        default: fail(where, std::string("unknown escape \\") + e);
        }
    }
    return out;
}

unsigned parse_number(const std::string &s, unsigned limit, const std::string &where) {
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) fail(where, "expected a number: " + s);
    // Digit by digit, so that a number of any length is reported, not overflowed.
    unsigned long v = 0;
    for (char c : s) {
        v = v * 10 + static_cast<unsigned>(c - '0');
        if (v >= limit) fail(where, "number out of range: " + s);
    }
    return static_cast<unsigned>(v);
}

// Split "key rest" at the first space.
std::pair<std::string, std::string> split_key(const std::string &line) {
    auto sp = line.find(' ');
    if (sp == std::string::npos) return {line, ""};
    return {line.substr(0, sp), line.substr(sp + 1)};
}

std::optional<catalogue> read_catalogue(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    catalogue cat;
    std::string line;
    unsigned line_no = 0;
    while (std::getline(in, line)) {
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string where = path + ":" + std::to_string(line_no);
        if (line.empty() || line[0] == '#') continue;
        auto [key, rest] = split_key(line);
        if (key[0] != '@') {
            unsigned n = parse_number(key, texte_entries, where);
            if (!cat.texte.emplace(n, parse_text(rest, where)).second) fail(where, "text " + key + " given twice");
            continue;
        }
        std::string family = key.substr(1);
        bool known = false;
        for (const char *f : single_families) {
            if (family == f) {
                known = true;
                if (!cat.singles.emplace(family, parse_text(rest, where)).second) fail(where, family + " given twice");
            }
        }
        for (const char *f : array_families) {
            if (family == f) {
                known = true;
                auto [num, text] = split_key(rest);
                unsigned n = parse_number(num, 256, where);
                if (!cat.arrays[family].emplace(n, parse_text(text, where)).second)
                    fail(where, family + " " + num + " given twice");
            }
        }
        if (!known) fail(where, "unknown family " + key);
    }
    return cat;
}

std::string c_literal(const std::string &s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 32 && c < 127 && c != '?') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        }
    }
    return out + "\"";
}

// A text of `mine`, else of `fallback`.
std::optional<std::string> pick(const std::map<unsigned, std::string> &mine,
                                const std::map<unsigned, std::string> &fallback, unsigned n) {
    if (auto f = mine.find(n); f != mine.end()) return f->second;
    if (auto f = fallback.find(n); f != fallback.end()) return f->second;
    return std::nullopt;
}

// The entries of array family f in a catalogue, or none.
const std::map<unsigned, std::string> &array_entries(const catalogue &c, std::size_t f) {
    static const std::map<unsigned, std::string> none;
    auto it = c.arrays.find(array_families[f]);
    return it != c.arrays.end() ? it->second : none;
}

// Entries of array family f for a language: one past the highest entry of its own
// catalogue or the base catalogue, at least 1.
unsigned array_size(const catalogue &own, const catalogue &base, std::size_t f) {
    unsigned size = 1;
    for (const auto *entries : {&array_entries(own, f), &array_entries(base, f)})
        if (!entries->empty()) size = std::max(size, entries->rbegin()->first + 1);
    return size;
}

// The eight objects of a language with a catalogue; a text it lacks is the base's.
void write_language(std::ostream &o, const char *lang, const catalogue &own, const catalogue &base,
                    const std::string &default_text) {
    o << "KDS_TEXT_OBJECT const char *texte_" << lang << "[" << texte_entries << "] = {\n";
    for (unsigned n = 0; n < texte_entries; ++n) {
        auto t = pick(own.texte, base.texte, n);
        if (!t) {
            char buf[64];
            std::snprintf(buf, sizeof buf, default_text.c_str(), n);
            t = buf;
        }
        o << "    " << c_literal(*t) << ",  // " << n << "\n";
    }
    o << "};\n";
    for (std::size_t f = 0; f < std::size(array_families); ++f) {
        const unsigned size = array_size(own, base, f);
        o << "KDS_TEXT_OBJECT const char *" << array_symbols[f] << lang << "[" << size << "] = {";
        for (unsigned n = 0; n < size; ++n)
            o << c_literal(pick(array_entries(own, f), array_entries(base, f), n).value_or("")) << ", ";
        o << "};\n";
    }
    for (std::size_t f = 0; f < std::size(single_families); ++f) {
        std::string text;
        if (auto t = own.singles.find(single_families[f]); t != own.singles.end()) text = t->second;
        else if (auto b = base.singles.find(single_families[f]); b != base.singles.end()) text = b->second;
        o << "KDS_TEXT_OBJECT const char *" << single_symbols[f] << lang << " = " << c_literal(text) << ";\n";
    }
    o << "\n";
}

// The eight objects of a language without a catalogue: other names of the base
// language's objects, of the same type and size.
void write_aliases(std::ostream &o, const char *lang, const std::string &base_name, const catalogue &base) {
    // entries 0: a single-text variable.
    auto alias = [&](const char *family, unsigned entries) {
        o << "KDS_TEXT_OBJECT extern const char *" << family << lang;
        if (entries != 0) o << "[" << entries << "]";
        o << " __attribute__((alias(\"" << family << base_name << "\")));\n";
    };
    alias("texte_", texte_entries);
    for (std::size_t f = 0; f < std::size(array_families); ++f) alias(array_symbols[f], array_size(base, base, f));
    for (const char *s : single_symbols) alias(s, 0);
    o << "\n";
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: catalogue_compiler DIR BASE DEFAULT OUT\n");
        return 2;
    }
    std::string dir = argv[1], base_name = argv[2], default_text = argv[3], out_path = argv[4];
    if (default_text == "empty") default_text.clear();
    std::map<std::string, catalogue> cats;
    for (const char *lang : languages) {
        if (auto c = read_catalogue(dir + "/" + lang + ".txt")) cats.emplace(lang, std::move(*c));
    }
    if (!cats.count(base_name)) fail(dir, "no catalogue for the base language " + base_name);
    const catalogue &base = cats.at(base_name);

    std::ostringstream o;
    o << "// Generated by catalogue_compiler from " << dir << "; do not edit.\n";
    o << "#include \"contracts/language_texts.h\"\n\n";
    o << "#define KDS_TEXT_OBJECT __attribute__((visibility(\"default\")))\n\n";
    o << "extern \"C\" {\n\n";
    // The languages with a catalogue of their own get objects of their own.
    for (const char *lang : languages)
        if (auto it = cats.find(lang); it != cats.end()) write_language(o, lang, it->second, base, default_text);
    // A language without a catalogue reads exactly the base language's texts: its eight
    // objects name the base language's, so that it adds no data and no relocations.
    for (const char *lang : languages)
        if (!cats.count(lang)) write_aliases(o, lang, base_name, base);
    o << "}  // extern \"C\"\n";
    std::ofstream out(out_path, std::ios::binary);
    out << o.str();
    return out ? 0 : 1;
}
