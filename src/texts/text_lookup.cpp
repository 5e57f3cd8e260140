#include "contracts/language_texts.h"
#include "output/line_buffer.h"
#include "texts/texts.h"

namespace kds {

namespace {

constexpr uint8_t text_end = 0xFF;      // a texte_ text also ends at this byte
constexpr uint8_t fetch_limit = 48;     // characters of a text fetched by number
constexpr uint8_t padded_limit = 20;    // characters of a text in a padded column
const char empty_text[] = "";

// Language row of the text pointer table; a language index beyond the 27 languages
// reads the texts of language 0.
unsigned language_row(uint8_t lang) { return lang < language_count ? lang : 0; }

}  // namespace

uint8_t read_lang_index(uint16_t lang_record) {
    // Only its first byte is read: preset to 0, so that a record that holds no bytes gives
    // language 0.
    alignas(8) uint8_t record[max_record_bytes];
    record[0] = 0;
    int n = db_rddtb(language_table_number, lang_record, no_index, record);
    return static_cast<uint16_t>(n) != 0 ? record[0] : 0;
}

const char *lookup_text(const run_state &rs, uint16_t number, uint16_t lang_record) {
    auto texts = static_cast<const char *const *>(rs.texts[family_texte][language_row(read_lang_index(lang_record))]);
    if (texts == nullptr || number >= texte_entries || texts[number] == nullptr) return empty_text;
    return texts[number];
}

uint8_t copy_text(const run_state &rs, uint16_t number, uint16_t lang_record, uint8_t *dest, uint8_t limit) {
    auto src = reinterpret_cast<const uint8_t *>(lookup_text(rs, number, lang_record));
    uint8_t count = 0;
    while (*src != 0 && *src != text_end && limit > 0) {
        *dest++ = *src++;
        ++count;
        --limit;
    }
    if (limit > 0) *dest = *src;
    return count;
}

uint8_t fetch_text(const run_state &rs, uint16_t number, uint8_t *dest, uint8_t limit) {
    uint8_t work[fetch_limit];
    uint8_t n = copy_text(rs, number, rs.cursor.aux, work, fetch_limit);
    uint8_t k = n < limit ? n : limit;
    for (uint8_t i = 0; i < k; ++i) dest[i] = work[i];
    return k;
}

uint8_t put_text(run_state &rs, uint16_t number) {
    uint8_t work[fetch_limit];
    uint8_t n = fetch_text(rs, number, work, fetch_limit);
    return put_bytes(rs, work, n);
}

void put_text_padded(run_state &rs, uint16_t number, uint8_t width) {
    uint8_t work[padded_limit];
    uint8_t n = fetch_text(rs, number, work, padded_limit);
    uint8_t k = n < width ? n : width;
    for (uint8_t i = 0; i < k; ++i) put_char(rs, work[i]);
    put_spaces(rs, static_cast<uint8_t>(width - k));
}

const char *delta_title_format(const run_state &rs) {
    const unsigned row = language_row(read_lang_index(language_record));
    auto title = static_cast<const char *>(rs.texts[family_co_titel_delta][row]);
    return title != nullptr ? title : empty_text;
}

}  // namespace kds
