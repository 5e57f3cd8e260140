// The statements of a loaded image and the line of each record, for tools that look at
// what a file sets.
#include <algorithm>

#include "accs_image.h"
#include "image.h"

namespace kds::accs {

namespace {

// Takes the 16 bits of the key that start at bit `shift`; the cast drops every higher bit, so
// shift 32 yields bits 32 to 47.
uint16_t key_part(uint64_t key, unsigned shift) { return static_cast<uint16_t>(key >> shift); }

// The statement of an entry.
accs_statement statement_of(const accs_image &image, const entry &e, const entry_place &place) {
    accs_statement s{};
    s.line = place.line;
    s.column = place.column;
    const uint16_t a = key_part(e.key, 32), b = key_part(e.key, 16), c = key_part(e.key, 0);
    // The top byte of the key holds the entry kind, and the three 16-bit parts below it hold the
    // indexes that each case spreads over table, first, second and third.
    const auto kind = static_cast<entry_kind>(e.key >> 56);
    switch (kind) {
    case entry_kind::record:
    case entry_kind::keyed_record:
        s.kind = kind == entry_kind::record ? ACCS_REC : ACCS_KEY;
        s.table = a;
        s.first = b;
        s.second = c;
        s.value = e.value;
        s.bytes = image.arena.data() + e.offset;
        // The columns run in parallel with the arena, one per byte, so the record's offset indexes
        // both; without kept columns this stays null.
        s.columns = image.columns.empty() ? nullptr : image.columns.data() + e.offset;
        s.length = e.length;
        break;
    case entry_kind::device:
        s.kind = ACCS_DEVICE;
        s.first = a;
        s.value = e.value;
        break;
    case entry_kind::phylog:
        s.kind = ACCS_PHYLOG;
        s.first = a;
        s.second = b;
        s.third = c;
        // A phylog entry with length 0 has no logical port, so its value is reported as
        // ACCS_NO_PORT.
        s.value = e.length != 0 ? e.value : ACCS_NO_PORT;
        break;
    case entry_kind::relport:
        s.kind = ACCS_RELPORT;
        s.first = a;
        s.second = b;
        s.value = e.value;
        break;
    }
    return s;
}

}  // namespace

}  // namespace kds::accs

unsigned accs_record_line(const accs_image *image, unsigned table, unsigned idx1, unsigned idx2) {
    using namespace kds::accs;
    // A number above 0xFFFF cannot fit a 16-bit key part; returning 0 keeps a cut-down value from
    // matching some other record.
    if (image == nullptr || table > 0xFFFF || idx1 > 0xFFFF || idx2 > 0xFFFF) return 0;
    const uint64_t key = is_keyed_table(table)
                             ? make_key(entry_kind::keyed_record, uint16_t(table), uint16_t(idx1))
                             : make_key(entry_kind::record, uint16_t(table), uint16_t(idx1), uint16_t(idx2));
    const entry *e = image->entries.find(key);
    return e != nullptr ? image->entries.place_of(*e).line : 0;
}

size_t accs_image_statements(const accs_image *image, accs_statement *out, size_t max) {
    using namespace kds::accs;
    if (image == nullptr) return 0;
    // The country statement is not an entry, so it counts once, and only when its line is nonzero.
    const std::size_t total = image->entries.size() + (image->country_line != 0 ? 1 : 0);
    // With no buffer, or one too small, nothing is written and only the count is returned.
    if (out == nullptr || max < total) return total;

    std::size_t n = 0;
    image->entries.for_each(
        [&](const entry &e, const entry_place &place) { out[n++] = statement_of(*image, e, place); });
    if (image->country_line != 0) {
        accs_statement s{};
        s.kind = ACCS_COUNTRY;
        s.line = image->country_line;
        s.column = image->country_column;
        s.value = image->country;
        out[n++] = s;
    }
    // The entries are visited in the map's order rather than by line, so the listing is sorted by
    // line here.
    std::sort(out, out + n, [](const accs_statement &x, const accs_statement &y) { return x.line < y.line; });
    return total;
}
