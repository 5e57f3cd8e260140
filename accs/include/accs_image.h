/* Configuration images for the configuration database access library (libaccsK7Q2).
 * An image is loaded from an image file (see docs/image-format.md) into a handle; the
 * handle is what set_db_ptr selects. This API is outside the contract of the database
 * functions; the print library never calls it. */
#ifndef ACCS_IMAGE_H
#define ACCS_IMAGE_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct accs_image accs_image;

/* Load the image file at `path`. On failure returns null and writes a message
 * "FILE:LINE: what is wrong" (or "FILE: reason") into err (err_size bytes, always
 * terminated when err_size > 0). */
__attribute__((visibility("default"))) accs_image *accs_load_image(const char *path, char *err, size_t err_size);

/* The same for an image held in memory; `name` stands for the file in messages. */
__attribute__((visibility("default"))) accs_image *accs_parse_image(const char *text, size_t length, const char *name,
                                                                    char *err, size_t err_size);

/* Release an image (null is allowed). If it is selected, set_db_ptr(NULL) first. */
__attribute__((visibility("default"))) void accs_free_image(accs_image *image);

#ifdef __cplusplus
}
#endif

#endif
