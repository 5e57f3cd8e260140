// Functions of the configuration database access library (libaccsK7Q2). The print
// library reaches them only through these declarations, resolved by the dynamic
// linker, so any other library exporting the same symbols serves it as well.
#pragma once

#define KDS_CONTRACT extern "C" __attribute__((visibility("default")))

KDS_CONTRACT void set_db_ptr(void *handle);
KDS_CONTRACT int db_rddtb(int table, unsigned short idx1, unsigned short idx2, void *record);
KDS_CONTRACT int db_rddtb_country_code(void);
KDS_CONTRACT int db_rddtb_device_typ(unsigned short station);
KDS_CONTRACT int db_calc_phy_to_log_port(int slot, unsigned char b, unsigned char c, void *out);
KDS_CONTRACT int db_calc_slot_relport_phyport(int slot, int port, void *out);

namespace kds {

// Largest record the database library returns into a caller's buffer; every buffer
// the print library hands to db_rddtb has this size.
inline constexpr unsigned max_record_bytes = 512;

// Index value that means "no index".
inline constexpr unsigned short no_index = 0xFFFF;

// Key marker put in the second word of the buffer for the keyed tables 83 and 238.
inline constexpr unsigned short key_marker = 0xFFFD;

}  // namespace kds
