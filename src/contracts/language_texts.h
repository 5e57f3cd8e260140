// Data objects of the language text library (libtext_all): eight families in 27
// languages. Array families are arrays of text pointers indexed by number; single-text
// families are variables holding one text pointer.
#pragma once

#ifndef KDS_CONTRACT
#define KDS_CONTRACT extern "C" __attribute__((visibility("default")))
#endif

// Language suffixes, in language index order.
#define KDS_LANGUAGES(X) \
    X(brd) X(usa) X(fra) X(gbr) X(spa) X(itl) X(ndl) X(por) X(fin) \
    X(tsc) X(dan) X(swe) X(nor) X(tur) X(tlk) X(pol) X(hun) X(rus) \
    X(gre) X(slo) X(cro) X(chn) X(lit) X(let) X(est) X(slw) X(kat)

#define KDS_DECLARE_TEXT_FAMILIES(lang)                 \
    KDS_CONTRACT const char *co_lost_##lang;            \
    KDS_CONTRACT const char *co_titel_delta_##lang;     \
    KDS_CONTRACT const char *day_texts_##lang[];        \
    KDS_CONTRACT const char *call_texte_##lang[];       \
    KDS_CONTRACT const char *month_texts_##lang[];      \
    KDS_CONTRACT const char *info_texte_##lang[];       \
    KDS_CONTRACT const char *texte_##lang[];            \
    KDS_CONTRACT const char *co_titel_neu_##lang;

KDS_LANGUAGES(KDS_DECLARE_TEXT_FAMILIES)

namespace kds {

// Every texte_ array of the library holds at least this many entries (a null entry or
// an empty text where a number has no text); a higher text number has no text.
inline constexpr unsigned texte_entries = 2048;

}  // namespace kds
