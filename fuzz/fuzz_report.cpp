// Fuzz target: any bytes as an image file; an image that loads is printed in full and
// as a delta against an empty image. Whatever the image holds, no write passes a
// buffer (run under AddressSanitizer).
#include <cstdint>

#include "accs_image.h"
#include "kdsprint.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    char err[256];
    accs_image *img = accs_parse_image(reinterpret_cast<const char *>(data), size, "fuzz", err, sizeof err);
    if (img == nullptr) return 0;
    static const char empty_text[] = "kds-image 1\n";
    accs_image *empty = accs_parse_image(empty_text, sizeof empty_text - 1, "empty", err, sizeof err);
    PrintKDS(0, img, "/dev/null");
    PrintDeltaKDS(1, empty, img, "fuzz", nullptr, "/dev/null");
    accs_free_image(empty);
    accs_free_image(img);
    return 0;
}
