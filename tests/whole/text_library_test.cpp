// The language text library as the print library binds it: the eight text families of
// all 27 languages, a text for every number of the base catalogue in every language,
// the English objects under the names of a language without a catalogue, the delta
// title format, and captions that fit the columns they are printed in.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "file_text.h"

namespace {

const char *const languages[] = {"brd", "usa", "fra", "gbr", "spa", "itl", "ndl", "por", "fin",
                                 "tsc", "dan", "swe", "nor", "tur", "tlk", "pol", "hun", "rus",
                                 "gre", "slo", "cro", "chn", "lit", "let", "est", "slw", "kat"};

// The families of pointer arrays and of single texts, as the data names begin.
const char *const array_families[] = {"texte_", "day_texts_", "month_texts_", "call_texte_", "info_texte_"};
const char *const single_families[] = {"co_titel_delta_", "co_titel_neu_", "co_lost_"};

// Longest text the report takes by number, and longest text a column caption, a
// setting name or a padded value can show.
constexpr std::size_t text_limit = 48;
constexpr std::size_t padded_limit = 20;

void *text_library() {
    static void *handle = dlopen(KDS_TEXT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    return handle;
}

// Address of the exported data object family + language, or null.
const void *object(const std::string &family, const char *lang) {
    return text_library() ? dlsym(text_library(), (family + lang).c_str()) : nullptr;
}

const char *const *texte(const char *lang) { return static_cast<const char *const *>(object("texte_", lang)); }

// Size in bytes of the exported object at `address`, or 0.
std::size_t object_size(const void *address) {
    Dl_info info;
    void *symbol = nullptr;
    if (dladdr1(address, &info, &symbol, RTLD_DL_SYMENT) == 0 || symbol == nullptr) return 0;
    return static_cast<const ElfW(Sym) *>(symbol)->st_size;
}

bool has_catalogue(const char *lang) {
    return std::filesystem::exists(std::string(KDS_SOURCE_DIR "/textlib/catalogues/") + lang + ".txt");
}

// Length of a text as the report reads it: up to its first 0 or 0xFF byte.
std::size_t report_length(const char *text) {
    std::size_t n = 0;
    while (text[n] != '\0' && static_cast<unsigned char>(text[n]) != 0xFF) ++n;
    return n;
}

using kds_test::read_file;

// The text numbers of the base catalogue, in file order.
std::vector<unsigned> base_text_numbers() {
    std::vector<unsigned> numbers;
    std::istringstream in(read_file(KDS_SOURCE_DIR "/textlib/catalogues/usa.txt"));
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] >= '0' && line[0] <= '9') numbers.push_back(std::stoul(line));
    return numbers;
}

TEST(TextLibrary, EveryLanguageExportsTheEightFamilies) {
    ASSERT_NE(text_library(), nullptr) << dlerror();
    for (const char *lang : languages) {
        for (const char *family : array_families) EXPECT_NE(object(family, lang), nullptr) << family << lang;
        for (const char *family : single_families) {
            auto variable = static_cast<const char *const *>(object(family, lang));
            ASSERT_NE(variable, nullptr) << family << lang;
            EXPECT_NE(*variable, nullptr) << family << lang;
        }
    }
}

TEST(TextLibrary, EveryCatalogueTextExistsInEveryLanguage) {
    ASSERT_NE(text_library(), nullptr) << dlerror();
    const std::vector<unsigned> numbers = base_text_numbers();
    ASSERT_FALSE(numbers.empty());
    for (const char *lang : languages) {
        const char *const *texts = texte(lang);
        ASSERT_NE(texts, nullptr) << lang;
        for (unsigned n : numbers) {
            const char *text = texts[n];
            ASSERT_NE(text, nullptr) << lang << " " << n;
            EXPECT_LE(report_length(text), text_limit) << lang << " " << n << " \"" << text << "\"";
            // A control character would break the fixed columns and the line ends.
            for (const char *c = text; *c; ++c)
                EXPECT_GE(static_cast<unsigned char>(*c), 0x20) << lang << " " << n;
        }
        // The decimal separator and the pause digit are the first character of their text.
        EXPECT_GT(report_length(texts[416]), 0u) << lang;
        EXPECT_GT(report_length(texts[417]), 0u) << lang;
    }
}

// A language without a catalogue of its own reads the English texts, in every object
// of every family bound by its name, and those objects are the English objects: the
// language adds no data and no relocations to the library.
TEST(TextLibrary, LanguageWithoutCatalogueReadsTheEnglishObjects) {
    ASSERT_NE(text_library(), nullptr) << dlerror();
    for (const char *lang : languages) {
        if (has_catalogue(lang)) continue;
        for (const char *family : array_families) {
            auto mine = static_cast<const char *const *>(object(family, lang));
            auto english = static_cast<const char *const *>(object(family, "usa"));
            ASSERT_NE(mine, nullptr) << family << lang;
            ASSERT_NE(english, nullptr) << family << "usa";
            EXPECT_EQ(mine, english) << family << lang;
            const std::size_t size = object_size(english);
            ASSERT_GT(size, 0u) << family << "usa";
            EXPECT_EQ(object_size(mine), size) << family << lang;
            for (std::size_t n = 0; n < size / sizeof(const char *); ++n)
                ASSERT_STREQ(mine[n], english[n]) << family << lang << "[" << n << "]";
        }
        for (const char *family : single_families) {
            auto mine = static_cast<const char *const *>(object(family, lang));
            auto english = static_cast<const char *const *>(object(family, "usa"));
            ASSERT_NE(mine, nullptr) << family << lang;
            EXPECT_EQ(mine, english) << family << lang;
            EXPECT_STREQ(*mine, *english) << family << lang;
        }
    }
}

// The delta title is a printf format given six strings: old file name, date, time, new
// file name, date, time. Any conversion but %s (or a literal %%) would read an argument
// of another type.
TEST(TextLibrary, DeltaTitleFormatTakesExactlySixStrings) {
    ASSERT_NE(text_library(), nullptr) << dlerror();
    for (const char *lang : languages) {
        auto variable = static_cast<const char *const *>(object("co_titel_delta_", lang));
        ASSERT_NE(variable, nullptr) << lang;
        const std::string format = *variable;
        int strings = 0;
        for (std::size_t i = 0; i < format.size(); ++i) {
            if (format[i] != '%') continue;
            ASSERT_LT(i + 1, format.size()) << lang << ": lone % at the end";
            if (format[i + 1] == 's') ++strings;
            else EXPECT_EQ(format[i + 1], '%') << lang << ": conversion %" << format[i + 1];
            ++i;
        }
        EXPECT_EQ(strings, 6) << lang << ": " << format;
    }
}

// Caption steps read from the caption table's source: P(n, w) writes text n cut to w
// columns, TR(n) and the setting lines {element, n} write text n before a reference.
// A text longer than its column would be cut in the report.
TEST(TextLibrary, CaptionTextsFitTheirColumns) {
    ASSERT_NE(text_library(), nullptr) << dlerror();
    const std::string table = read_file(KDS_SOURCE_DIR "/src/captions/caption_table.h");
    std::set<std::pair<unsigned, std::size_t>> columns;  // text number, width
    const std::regex padded(R"(\bP\((\d+), (\d+)\))");
    for (std::sregex_iterator m(table.begin(), table.end(), padded), end; m != end; ++m) {
        std::size_t w = std::stoul((*m)[2]);
        columns.insert({static_cast<unsigned>(std::stoul((*m)[1])), w < padded_limit ? w : padded_limit});
    }
    const std::regex text_ref(R"(\bTR\((\d+))");
    for (std::sregex_iterator m(table.begin(), table.end(), text_ref), end; m != end; ++m)
        columns.insert({static_cast<unsigned>(std::stoul((*m)[1])), padded_limit});
    const std::size_t settings_begin = table.find("setting_lines[] = {");
    ASSERT_NE(settings_begin, std::string::npos);
    const std::string settings = table.substr(settings_begin, table.find("};", settings_begin) - settings_begin);
    const std::regex setting(R"(\{(\d+), (\d+)\})");
    for (std::sregex_iterator m(settings.begin(), settings.end(), setting), end; m != end; ++m)
        columns.insert({static_cast<unsigned>(std::stoul((*m)[2])), padded_limit});
    ASSERT_FALSE(columns.empty());

    for (const char *lang : languages) {
        const char *const *texts = texte(lang);
        ASSERT_NE(texts, nullptr) << lang;
        for (const auto &[text, width] : columns) {
            ASSERT_NE(texts[text], nullptr) << lang << " " << text;
            EXPECT_LE(report_length(texts[text]), width)
                << lang << " text " << text << " \"" << texts[text] << "\" in " << width << " columns";
        }
    }
}

}  // namespace
