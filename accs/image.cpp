// The entry table of an image.
#include "image.h"

namespace kds::accs {

namespace {

// Spreads the bits of a key over the whole word, so that keys differing only in an
// index land far apart (the finaliser of splitmix64).
uint64_t mix(uint64_t k) {
    k ^= k >> 30;
    k *= 0xBF58476D1CE4E5B9u;
    k ^= k >> 27;
    k *= 0x94D049BB133111EBu;
    k ^= k >> 31;
    return k;
}

constexpr std::size_t first_capacity = 64;

}  // namespace

const entry *entry_table::find(uint64_t key) const {
    if (slots_.empty()) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = mix(key) & mask;; i = (i + 1) & mask) {
        const entry &e = slots_[i];
        if (e.key == key) return &e;
        if (e.key == free_key) return nullptr;
    }
}

const entry *entry_table::insert(const entry &e) {
    if (const entry *old = find(e.key)) return old;
    if (2 * (used_ + 1) > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = mix(e.key) & mask;
    while (slots_[i].key != free_key) i = (i + 1) & mask;
    slots_[i] = e;
    ++used_;
    const auto kind = static_cast<entry_kind>(e.key >> 56);
    if (kind == entry_kind::record || kind == entry_kind::keyed_record) tables_held_.set(uint16_t(e.key >> 32));
    return nullptr;
}

void entry_table::reserve(std::size_t entries) {
    if (!slots_.empty()) return;
    std::size_t capacity = first_capacity;
    while (capacity < 2 * entries) capacity *= 2;
    slots_.assign(capacity, entry{free_key, 0, 0, 0, 0, 0});
}

// Doubles the table and places every entry again.
void entry_table::grow() {
    std::vector<entry> old(slots_.empty() ? first_capacity : 2 * slots_.size(), entry{free_key, 0, 0, 0, 0, 0});
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const entry &e : old) {
        if (e.key == free_key) continue;
        std::size_t i = mix(e.key) & mask;
        while (slots_[i].key != free_key) i = (i + 1) & mask;
        slots_[i] = e;
    }
}

}  // namespace kds::accs
