// The database functions the print library calls: reads of records, the country code,
// device types and port conversions of the selected image. With no image selected every
// read finds nothing.
#include <cstring>

#include "accs_image.h"
#include "contracts/db_access.h"
#include "image.h"

using kds::accs::entry;
using kds::accs::entry_kind;
using kds::accs::make_key;

namespace {

// The image all reads act on; chosen by set_db_ptr for the whole library.
const accs_image *selected = nullptr;

// The tables of the selected image that hold a record: a read of any other table (most
// reads of a report) is answered from these alone, without a look at the image. No table
// without an image.
constinit kds::accs::table_bits selected_tables{nullptr, 0};

const entry *find(entry_kind kind, uint16_t a, uint16_t b = 0, uint16_t c = 0) {
    return selected != nullptr ? selected->entries.find(make_key(kind, a, b, c)) : nullptr;
}

bool is_16_bit(int n) { return n >= 0 && n <= 0xFFFF; }

void store_word(void *out, unsigned index, uint16_t w) {
    std::memcpy(static_cast<unsigned char *>(out) + 2 * index, &w, sizeof w);
}

void select(const accs_image *image) {
    selected = image;
    selected_tables = image != nullptr ? image->held_tables : kds::accs::table_bits{nullptr, 0};
}

}  // namespace

void set_db_ptr(void *handle) { select(static_cast<const accs_image *>(handle)); }

namespace {

// The record of a table that holds records, copied into the caller's buffer.
[[gnu::noinline]] int read_held_record(unsigned table, unsigned short idx1, unsigned short idx2, void *record) {
    uint64_t key;
    if (kds::accs::is_keyed_table(table)) {
        uint16_t entry_key;
        std::memcpy(&entry_key, record, sizeof entry_key);
        key = make_key(entry_kind::keyed_record, static_cast<uint16_t>(table), entry_key);
    } else {
        key = make_key(entry_kind::record, static_cast<uint16_t>(table), idx1, idx2);
    }
    const entry *e = selected->entries.find(key);
    if (e == nullptr) return 0;
    if (e->length > 0) std::memcpy(record, selected->arena.data() + e->offset, e->length);
    return e->value;
}

}  // namespace

// Copies the record into the caller's buffer and returns its read count; a record the
// image does not hold returns 0 and leaves the buffer as it was. Tables 83 and 238 are
// found by the key in the first word of the buffer, whatever the indexes say. A table
// that holds no record is answered without a probe of the entry table.
int db_rddtb(int table, unsigned short idx1, unsigned short idx2, void *record) {
    const kds::accs::table_bits held = selected_tables;
    const auto t = static_cast<unsigned>(table);  // a negative table is past every table held
    if (t >= held.count || (held.bits[t / 64] >> (t % 64) & 1) == 0 || record == nullptr) return 0;
    return read_held_record(t, idx1, idx2, record);
}

int db_rddtb_country_code(void) { return selected != nullptr ? selected->country : 0; }

// The device type of a station; 0xFF for a station without a device.
int db_rddtb_device_typ(unsigned short station) {
    const entry *e = find(entry_kind::device, station);
    return e != nullptr ? e->value : 0xFF;
}

// A port the image lists returns 1 with out = {1, logical port}, or {0, 0} when no logical
// port is assigned; any other port returns 0 and leaves out as it was.
int db_calc_phy_to_log_port(int slot, unsigned char b, unsigned char c, void *out) {
    if (out == nullptr || !is_16_bit(slot)) return 0;
    const entry *e = find(entry_kind::phylog, static_cast<uint16_t>(slot), b, c);
    if (e == nullptr) return 0;
    store_word(out, 0, e->length);
    store_word(out, 1, e->value);
    return 1;
}

// Writes the physical port of a slot and relative port into out and returns 1; for a
// pair the image does not list writes 0xFFFF and returns 0.
int db_calc_slot_relport_phyport(int slot, int port, void *out) {
    if (out == nullptr) return 0;
    const entry *e = is_16_bit(slot) && is_16_bit(port)
                         ? find(entry_kind::relport, static_cast<uint16_t>(slot), static_cast<uint16_t>(port))
                         : nullptr;
    store_word(out, 0, e != nullptr ? e->value : 0xFFFF);
    return e != nullptr ? 1 : 0;
}

void accs_free_image(accs_image *image) {
    if (image == nullptr) return;
    if (selected == image) select(nullptr);
    delete image;
}
