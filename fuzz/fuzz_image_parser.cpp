// Fuzz target: any bytes as an image file. The parser either builds an image, whose
// records can all be read back and whose statements can all be listed, or refuses with
// a message; it never crashes.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "accs_image.h"
#include "contracts/db_access.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    char err[256];
    accs_image *img = accs_parse_image(reinterpret_cast<const char *>(data), size, "fuzz", err, sizeof err);
    if (img == nullptr) {
        if (std::memchr(err, 0, sizeof err) == nullptr) __builtin_trap();  // message always terminated
        return 0;
    }
    set_db_ptr(img);
    alignas(8) unsigned char record[kds::max_record_bytes];
    for (int table : {10, 56, 83, 238, 424, 577})
        for (unsigned short i : {0, 1, 5, 0xFFFF}) {
            std::memset(record, 0, 4);
            db_rddtb(table, i, 0xFFFF, record);
        }
    db_rddtb_country_code();
    db_rddtb_device_typ(0);
    // The statement list holds every statement, each with its bytes inside the image.
    std::vector<accs_statement> statements(accs_image_statements(img, nullptr, 0));
    if (accs_image_statements(img, statements.data(), statements.size()) != statements.size()) __builtin_trap();
    unsigned checksum = 0;
    for (const accs_statement &s : statements)
        for (size_t i = 0; i < s.length; ++i) checksum += s.bytes[i];
    (void)checksum;
    set_db_ptr(nullptr);
    accs_free_image(img);
    return 0;
}
