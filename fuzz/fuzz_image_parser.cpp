// Fuzz target: any bytes as an image file. The parser either builds an image, whose
// records can all be read back and whose statements can all be listed, or refuses with
// a message; it never crashes. Read for every error, the same bytes give the same
// verdict, and a refusal lists its errors in the order of the file, the first being
// the one the message names.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "accs_image.h"
#include "contracts/db_access.h"
#include "fuzz_support.h"

namespace {

// The promises of the list of errors, beside the message of the load that stops at the
// first error (err, when the image did not load).
void check_errors(const accs_load_errors &errors, bool loaded, const char *err) {
    if (loaded) {
        if (errors.listed != 0 || errors.more != 0) kds_fuzz::fail("errors listed for an image that loads");
        return;
    }
    if (errors.listed == 0 || errors.listed > ACCS_LISTED_ERRORS) kds_fuzz::fail("%zu errors listed", errors.listed);
    if (errors.more > 0 && errors.listed < ACCS_LISTED_ERRORS)
        kds_fuzz::fail("%zu errors counted after only %zu listed", errors.more, errors.listed);
    unsigned last_line = 0;
    for (std::size_t i = 0; i < errors.listed; ++i) {
        const accs_load_error &e = errors.error[i];
        if (std::memchr(e.what, 0, sizeof e.what) == nullptr) kds_fuzz::fail("error %zu not terminated", i);
        if (std::strchr(e.what, '\n') != nullptr) kds_fuzz::fail("error %zu holds a line end", i);
        // One error a statement, a statement a line; an error of the whole file comes last.
        if (e.line == 0 ? e.column != 0 || i + 1 != errors.listed || errors.more != 0
                        : e.column == 0 || e.line <= last_line)
            kds_fuzz::fail("error %zu at line %u column %u after line %u", i, e.line, e.column, last_line);
        last_line = e.line;
    }
    const accs_load_error &first = errors.error[0];
    std::string said = "fuzz:";
    if (first.line != 0) said += std::to_string(first.line) + ":" + std::to_string(first.column) + ":";
    said += " ";
    said += first.what;
    if (said.compare(0, std::strlen(err), err) != 0)
        kds_fuzz::fail("the first error \"%s\" is not the message \"%s\"", said.c_str(), err);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const char *text = reinterpret_cast<const char *>(data);
    char err[256];
    accs_image *img = accs_parse_image(text, size, "fuzz", err, sizeof err);
    if (img == nullptr && std::memchr(err, 0, sizeof err) == nullptr) __builtin_trap();  // message always terminated

    accs_load_errors errors;
    accs_image *every = accs_parse_image_errors(text, size, &errors);
    if ((every != nullptr) != (img != nullptr)) kds_fuzz::fail("the two loads disagree");
    check_errors(errors, img != nullptr, err);
    if (every != nullptr && accs_image_statements(every, nullptr, 0) != accs_image_statements(img, nullptr, 0))
        kds_fuzz::fail("the two loads hold different statements");
    accs_free_image(every);
    if (img == nullptr) return 0;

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
