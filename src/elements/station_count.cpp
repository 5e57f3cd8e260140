// The station count of element 77: stations with a device and at least one entry in
// table 156 or 157, less the stations that table 132 excludes.
#include <cstring>

#include "contracts/db_access.h"
#include "elements/row_handlers.h"
#include "formatters/primitives.h"
#include "formatters/record_element.h"
#include "output/cell_recorder.h"

namespace kds {

namespace {

constexpr station_count_reads rule = station_count_rule;
constexpr uint16_t excluded_records = rule.excluded_records;
constexpr uint16_t stations_counted = rule.stations_counted;  // 123 is never counted
constexpr uint16_t entries_per_station = rule.entries_per_station;
constexpr uint8_t no_device = 0xFF;

// First field of record (idx1, idx2) of a table read without testing the result: a
// read that finds no record leaves `absent` in the buffer.
uint16_t first_field(int table, uint16_t idx1, uint16_t idx2, uint16_t absent) {
    alignas(8) uint8_t record[max_record_bytes];
    std::memcpy(record, &absent, sizeof absent);
    db_rddtb(table, idx1, idx2, record);
    return record_element(record, 0);
}

bool has_entry(uint16_t station) {
    for (uint16_t k = 0; k < entries_per_station; ++k) {
        if (first_field(rule.entry_tables[0], station, k, 0) != 0) return true;
        if (first_field(rule.entry_tables[1], station, k, 0) != 0) return true;
    }
    return false;
}

}  // namespace

uint8_t count_stations() {
    uint16_t excluded[excluded_records];
    unsigned excluded_count = 0;
    for (uint16_t i = 0; i < excluded_records; ++i) {
        const uint16_t s = first_field(rule.excluded_table, i, no_index, 0xFFFF);
        if (s != 0xFFFF) excluded[excluded_count++] = s;
    }

    uint8_t count = 0;
    for (uint16_t s = 0; s < stations_counted; ++s) {
        bool excluded_station = false;
        for (unsigned i = 0; i < excluded_count; ++i) excluded_station = excluded_station || excluded[i] == s;
        if (excluded_station || static_cast<uint8_t>(db_rddtb_device_typ(s)) == no_device) continue;
        if (has_entry(s)) ++count;
    }
    return count;
}

// The count's cell names the first of the tables whose entries it counts.
void print_station_count(run_state &rs) {
    recorded_cell count(rs, {rule.entry_tables[0], no_index, no_index});
    put_word_number(rs, count_stations(), 0, align_left, max_word_digits);
}

}  // namespace kds
