// Language texts: binding of the text library's tables at the start of a run, the
// report language from table 10, and the lookup and writing of texts by number.
#pragma once

#include <cstdint>

#include "run/run_state.h"

namespace kds {

// Fill the text pointer table from the text library: 8 families x 27 languages.
void bind_text_tables(run_state &rs);

// Table of the languages: byte 0 of record (station, -) is a station's language, and
// that of record 0 the language of the report.
inline constexpr uint16_t language_table_number = 10;
inline constexpr uint16_t language_record = 0;

// The language index: byte 0 of table 10, record (lang_record, no index), or 0.
uint8_t read_lang_index(uint16_t lang_record);

// Text `number` of the language of lang_record, straight from the library. Never
// null: a language, number or entry without a text gives an empty text.
const char *lookup_text(const run_state &rs, uint16_t number, uint16_t lang_record);

// Copy text `number` into dest: at most `limit` characters, ending at its first 0 or
// 0xFF byte, which is copied too when the limit leaves room. Returns the characters.
uint8_t copy_text(const run_state &rs, uint16_t number, uint16_t lang_record, uint8_t *dest, uint8_t limit);

// At most `limit` characters of the first 48 of text `number` in the report
// language, without terminator. Returns the characters copied.
uint8_t fetch_text(const run_state &rs, uint16_t number, uint8_t *dest, uint8_t limit);

// Append text `number` to the line. Returns the characters appended.
uint8_t put_text(run_state &rs, uint16_t number);

// Append text `number`, at most 20 characters of it, cut or padded to `width` columns.
void put_text_padded(run_state &rs, uint16_t number, uint8_t width);

// Title format of the delta report in the language of record 0 of table 10.
const char *delta_title_format(const run_state &rs);

}  // namespace kds
