// A loaded configuration image: every record's bytes in one arena, and one hash table
// that finds a record, a keyed record, a device type, a port conversion or a physical
// port by its key without scanning.
#pragma once

#include <bitset>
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

// One entry of an image. Records keep their bytes in the arena; the other kinds only
// use `length` and `value`.
struct entry {
    uint64_t key;     // make_key(...); free_key in an unused slot of the table
    uint32_t offset;  // record: first byte in the arena
    uint16_t length;  // record: number of bytes; phylog: 1 when a logical port is assigned
    uint16_t value;   // record: read count; device: type; phylog: logical port; relport: physical port
    uint32_t line;    // line of the statement, named when a later statement repeats the key
    uint32_t column;  // column of the statement's keyword, in characters from 1
};

inline constexpr uint64_t free_key = ~uint64_t(0);

// Open-addressing hash table of entries (linear probing, at most half full).
class entry_table {
public:
    // The entry with this key, or null.
    const entry *find(uint64_t key) const;

    // Add e. When an entry with the same key exists, nothing is added and that entry
    // is returned; otherwise null.
    const entry *insert(const entry &e);

    std::size_t size() const { return used_; }

    // Room for `entries` entries before the table first grows: an empty table takes its
    // final size at once, rather than doubling through the smaller ones.
    void reserve(std::size_t entries);

    // Whether the table holds a record (by index or by key): a read of a table that
    // holds none is answered without a probe.
    bool holds_table(uint16_t table) const { return tables_held_[table]; }

    // Calls f(entry) for every entry, in no particular order.
    template <class F> void for_each(F f) const {
        for (const entry &e : slots_)
            if (e.key != free_key) f(e);
    }

private:
    void grow();

    std::vector<entry> slots_;  // a power of two in size, or empty
    std::size_t used_ = 0;
    std::bitset<65536> tables_held_;  // the tables with a record or a keyed record
};

}  // namespace kds::accs

// The handle behind accs_image *: what one image file holds.
struct accs_image {
    std::vector<uint8_t> arena;     // the bytes of all records, one after the other
    std::vector<uint32_t> columns;  // for each byte of the arena, the column of the text that wrote it
    kds::accs::entry_table entries;
    uint16_t country = 0;
    uint32_t country_line = 0;  // line of the country statement; 0 when there is none
    uint32_t country_column = 0;
};
