// Compiles the text catalogues of a directory into the C++ source of a language text
// library: the eight text families of the 27 languages.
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
    for (const char *lang : languages) {
        auto it = cats.find(lang);
        const catalogue &own = it != cats.end() ? it->second : base;
        auto pick = [&](const std::map<unsigned, std::string> &mine, const std::map<unsigned, std::string> &fallback,
                        unsigned n) -> std::optional<std::string> {
            if (auto f = mine.find(n); f != mine.end()) return f->second;
            if (auto f = fallback.find(n); f != fallback.end()) return f->second;
            return std::nullopt;
        };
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
            static const std::map<unsigned, std::string> none;
            auto mine_it = own.arrays.find(array_families[f]);
            auto base_it = base.arrays.find(array_families[f]);
            const auto &mine = mine_it != own.arrays.end() ? mine_it->second : none;
            const auto &fallback = base_it != base.arrays.end() ? base_it->second : none;
            unsigned size = 1;
            if (!mine.empty()) size = std::max(size, mine.rbegin()->first + 1);
            if (!fallback.empty()) size = std::max(size, fallback.rbegin()->first + 1);
            o << "KDS_TEXT_OBJECT const char *" << array_symbols[f] << lang << "[" << size << "] = {";
            for (unsigned n = 0; n < size; ++n) o << c_literal(pick(mine, fallback, n).value_or("")) << ", ";
            o << "};\n";
        }
        for (const char *s : single_families) {
            std::string text;
            if (auto f = own.singles.find(s); f != own.singles.end()) text = f->second;
            else if (auto g = base.singles.find(s); g != base.singles.end()) text = g->second;
            o << "KDS_TEXT_OBJECT const char *" << s << "_" << lang << " = " << c_literal(text) << ";\n";
        }
        o << "\n";
    }
    o << "}  // extern \"C\"\n";
    std::ofstream out(out_path, std::ios::binary);
    out << o.str();
    return out ? 0 : 1;
}
