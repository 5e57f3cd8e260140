// A second provider of the database functions, loaded ahead of libaccsK7Q2 by a test to
// show that the print library reaches the database only through the dynamic linker.
// It serves one record: table 10 record 0 (report language 1); every read is counted.
// A test may hand it a function that the next read calls, before it answers: a way
// into the print library from inside one of its calls.
#include <cstring>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int reads = 0;
void (*on_next_read)(void *) = nullptr;
void *on_next_read_arg = nullptr;
}

FAKE_EXPORT int fake_accs_reads(void) { return reads; }
FAKE_EXPORT void fake_accs_on_next_read(void (*fn)(void *), void *arg) {
    on_next_read = fn;
    on_next_read_arg = arg;
}
FAKE_EXPORT void set_db_ptr(void *) {}
FAKE_EXPORT int db_rddtb(int table, unsigned short idx1, unsigned short idx2, void *record) {
    ++reads;
    if (void (*fn)(void *) = on_next_read) {
        on_next_read = nullptr;
        fn(on_next_read_arg);
    }
    if (table == 10 && idx1 == 0 && idx2 == 0xFFFF) {
        unsigned short language = 1;
        std::memcpy(record, &language, sizeof language);
        return 1;
    }
    return 0;
}
FAKE_EXPORT int db_rddtb_country_code(void) { return 0; }
FAKE_EXPORT int db_rddtb_device_typ(unsigned short) { return 0xFF; }
FAKE_EXPORT int db_calc_phy_to_log_port(int, unsigned char, unsigned char, void *) { return 0; }
FAKE_EXPORT int db_calc_slot_relport_phyport(int, int, void *out) {
    unsigned short none = 0xFFFF;
    std::memcpy(out, &none, sizeof none);
    return 0;
}
