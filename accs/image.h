// A loaded configuration image: every record's bytes in one arena, and one hash table
// that finds a record, a keyed record, a device type, a port conversion or a physical
// port by its key without scanning.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kds::accs {

// Largest record an image holds; the callers' record buffers have this size.
inline constexpr std::size_t max_record_bytes = 512;

// The tables whose records are found by the key in the caller's buffer, not by index.
inline constexpr bool is_keyed_table(unsigned table) { return table == 83 || table == 238; }

// What an entry stands for. The kind is the top byte of the entry's key.
enum class entry_kind : uint8_t {
    record = 1,    // rec: table, idx1, idx2
    keyed_record,  // key: table, entry
    device,        // device: station
    phylog,        // phylog: slot, b, c
    relport,       // relport: slot, relative port
};

// The key of an entry: its kind and up to three 16-bit parts.
inline constexpr uint64_t make_key(entry_kind kind, uint16_t a, uint16_t b = 0, uint16_t c = 0) {
    return uint64_t(kind) << 56 | uint64_t(a) << 32 | uint64_t(b) << 16 | c;
}

// The tables that hold a record (by index or by key), a bit a table number from 0, 64 a
// word: `count` table numbers from 0 are covered, none past the highest table held.
struct table_bits {
    const uint64_t *bits;
    unsigned count;
};

// One entry of an image: what a read of it needs. Records keep their bytes in the arena;
// the other kinds only use `length` and `value`.
struct entry {
    uint64_t key;     // make_key(...)
    uint32_t offset;  // record: first byte in the arena
    uint16_t length;  // record: number of bytes; phylog: 1 when a logical port is assigned
    uint16_t value;   // record: read count; device: type; phylog: logical port; relport: physical port
};

// Where the statement of an entry stands in its file. Only messages and the list of
// statements need it, so it is kept apart from the entries that reads look at.
struct entry_place {
    uint32_t line;    // line of the statement, named when a later statement repeats the key
    uint32_t column;  // column of the statement's keyword, in characters from 1
};

// The entries of an image in the order of their statements, found by key through an
// open-addressing hash table (linear probing, at most half full) whose slots hold only the
// entry's number: a slot is 4 bytes, so the table takes few pages, and a key that the
// image does not hold mostly meets a free slot at once.
class entry_table {
public:
    entry_table() = default;
    entry_table(const entry_table &) = delete;  // slots_ points into the table's own store
    entry_table &operator=(const entry_table &) = delete;

    // The entry with this key, or null.
    const entry *find(uint64_t key) const {
        for (std::size_t i = slot_of(key);; i = (i + 1) & mask_) {
            const uint32_t s = slots_[i];
            if (s == free_slot) return nullptr;
            if (entries_[s - 1].key == key) return &entries_[s - 1];
        }
    }

    // Add e, written at `place`. When an entry with the same key exists, nothing is added
    // and the place of that entry is returned; otherwise null. Throws std::bad_alloc, and
    // std::length_error past 2^32 - 2 entries.
    const entry_place *insert(const entry &e, const entry_place &place);

    std::size_t size() const { return entries_.size(); }

    // Room for `entries` entries: the table takes its final size at once, rather than
    // doubling through the smaller ones.
    void reserve(std::size_t entries);

    // Whether the table holds a record (by index or by key), a bit a table number from 0,
    // 64 a word, none past the highest table held: a read of a table that holds none is
    // answered without a probe.
    table_bits held_table_bits() const { return {held_.data(), static_cast<unsigned>(64 * held_.size())}; }

    // Calls f(entry, place) for every entry, in the order they were added.
    template <class F> void for_each(F f) const {
        for (std::size_t i = 0; i < entries_.size(); ++i) f(entries_[i], places_[i]);
    }

    const entry_place &place_of(const entry &e) const { return places_[std::size_t(&e - entries_.data())]; }

private:
    static constexpr uint32_t free_slot = 0;
    static constexpr uint32_t empty_table[2] = {free_slot, free_slot};

    // The first slot to look at for a key: the top bits of the key times 2^64 / phi, which
    // spreads keys that differ only in an index over the whole table.
    std::size_t slot_of(uint64_t key) const { return std::size_t((key * 0x9E3779B97F4A7C15u) >> shift_); }
    void place_slots(std::size_t capacity);

    const uint32_t *slots_ = empty_table;  // slot_store_ once the table has room
    std::size_t mask_ = 1;                 // slots - 1; slots are a power of two, at least 2
    unsigned shift_ = 63;                  // 64 - log2(slots)
    std::vector<uint32_t> slot_store_;     // free_slot, or 1 + the number of the entry
    std::vector<entry> entries_;           // in the order of their statements
    std::vector<entry_place> places_;      // the place of each entry, by number
    std::vector<uint64_t> held_;           // a bit a table with a record or a keyed record
};

}  // namespace kds::accs

// The handle behind accs_image *: what one image file holds.
struct accs_image {
    std::vector<uint8_t> arena;     // the bytes of all records, one after the other
    std::vector<uint32_t> columns;  // for each byte of the arena, the column of the text that wrote it;
                                    // kept only by accs_parse_image_errors, else empty
    kds::accs::entry_table entries;
    uint16_t country = 0;
    uint32_t country_line = 0;  // line of the country statement; 0 when there is none
    uint32_t country_column = 0;
    // entries.held_table_bits() once the image is complete: selecting the image copies
    // it, which a delta does at every step of a side.
    kds::accs::table_bits held_tables{nullptr, 0};
};
