#include "contracts/language_texts.h"
#include "texts/texts.h"

namespace kds {

namespace {

// One language's eight families, in the row order of the text pointer table.
struct language_objects {
    const char *const *co_lost;
    const char *const *co_titel_delta;
    const char *const *day_texts;
    const char *const *call_texte;
    const char *const *month_texts;
    const char *const *info_texte;
    const char *const *texte;
    const char *const *co_titel_neu;
};

// Addresses of the library's objects, by language index. Single-text families are
// held by the address of their variable, read again at every binding.
#define KDS_LANGUAGE_OBJECTS(lang) \
    {&co_lost_##lang, &co_titel_delta_##lang, day_texts_##lang, call_texte_##lang, \
     month_texts_##lang, info_texte_##lang, texte_##lang, &co_titel_neu_##lang},
const language_objects language_table[language_count] = {KDS_LANGUAGES(KDS_LANGUAGE_OBJECTS)};
#undef KDS_LANGUAGE_OBJECTS

}  // namespace

void bind_text_tables(run_state &rs) {
    for (unsigned lang = 0; lang < language_count; ++lang) {
        const language_objects &o = language_table[lang];
        rs.texts[family_co_lost][lang] = *o.co_lost;
        rs.texts[family_co_titel_delta][lang] = *o.co_titel_delta;
        rs.texts[family_day_texts][lang] = o.day_texts;
        rs.texts[family_call_texte][lang] = o.call_texte;
        rs.texts[family_month_texts][lang] = o.month_texts;
        rs.texts[family_info_texte][lang] = o.info_texte;
        rs.texts[family_texte][lang] = o.texte;
        rs.texts[family_co_titel_neu][lang] = *o.co_titel_neu;
    }
}

}  // namespace kds
