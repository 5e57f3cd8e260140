// The entry table of an image.
#include "image.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace kds::accs {

namespace {

// Smallest slot count: at most half full, 64 slots hold 32 entries before the table grows.
constexpr std::size_t first_capacity = 64;

}  // namespace

const entry_place *entry_table::insert(const entry &e, const entry_place &place) {
    std::size_t i = slot_of(e.key);
    // Probing ends at a free slot; a matching key on the way returns the earlier entry's place and
    // adds nothing.
    for (; slots_[i] != free_slot; i = (i + 1) & mask_)
        if (entries_[slots_[i] - 1].key == e.key) return &places_[slots_[i] - 1];
    if (entries_.size() >= UINT32_MAX - 1) throw std::length_error("entry table");
    // Keeps the table at most half full: with 64 slots, the 33rd entry needs 66 and grows it to
    // 128.
    if (2 * (entries_.size() + 1) > slot_store_.size()) {
        place_slots(std::max(first_capacity, 2 * slot_store_.size()));
        // Growing places every entry again, so the free slot found before is stale.
        i = slot_of(e.key);
        while (slots_[i] != free_slot) i = (i + 1) & mask_;
    }
    entries_.push_back(e);
    places_.push_back(place);
    const auto kind = static_cast<entry_kind>(e.key >> 56);
    if (kind == entry_kind::record || kind == entry_kind::keyed_record) {
        const auto table = uint16_t(e.key >> 32);
        if (table / 64 >= held_.size()) held_.resize(table / 64 + 1);
        held_[table / 64] |= uint64_t(1) << (table % 64);
    }
    // Slots hold 1 + the entry's number, which is the new size, since 0 marks a free slot.
    slot_store_[i] = static_cast<uint32_t>(entries_.size());
    return nullptr;
}

void entry_table::reserve(std::size_t entries) {
    entries_.reserve(entries);
    places_.reserve(entries);
    // For 100 entries: 64, 128, then 256, the first at least 200.
    std::size_t capacity = first_capacity;
    while (capacity < 2 * entries) capacity *= 2;
    if (capacity > slot_store_.size()) place_slots(capacity);
}

// Makes the table `capacity` slots large (a power of two) and places every entry again.
void entry_table::place_slots(std::size_t capacity) {
    slot_store_.assign(capacity, free_slot);
    // assign may move the store, so slots_ is pointed at it again.
    slots_ = slot_store_.data();
    mask_ = capacity - 1;
    // Takes the top log2(capacity) bits of the hash: 128 slots give shift 57.
    shift_ = 64 - static_cast<unsigned>(std::countr_zero(capacity));
    for (std::size_t n = 0; n < entries_.size(); ++n) {
        std::size_t i = slot_of(entries_[n].key);
        while (slot_store_[i] != free_slot) i = (i + 1) & mask_;
        slot_store_[i] = static_cast<uint32_t>(n + 1);
    }
}

}  // namespace kds::accs
