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

/* What a statement of an image file sets. */
typedef enum accs_statement_kind {
    ACCS_REC = 1,  /* rec TABLE IDX1 IDX2: table, first and second index (0xFFFF for '-') */
    ACCS_KEY,      /* key TABLE ENTRY: table, entry in first */
    ACCS_DEVICE,   /* device STATION TYPE: station in first, type in value */
    ACCS_PHYLOG,   /* phylog SLOT B C LOGICAL: slot, B and C in first to third, the logical
                      port in value (ACCS_NO_PORT for none) */
    ACCS_RELPORT,  /* relport SLOT PORT PHYS: slot and port in first and second, PHYS in value */
    ACCS_COUNTRY   /* country N: N in value */
} accs_statement_kind;

#define ACCS_NO_PORT 0xFFFFFFFFu

/* One statement of a loaded image, as accs_image_statements lists it. */
typedef struct accs_statement {
    accs_statement_kind kind;
    unsigned line;  /* line of the statement in its file */
    unsigned table;
    unsigned first, second, third;
    unsigned value;              /* rec and key: the read count */
    const unsigned char *bytes;  /* rec and key: the record's bytes, valid while the image is */
    size_t length;
    /* rec and key: bit n % 8 of string_controls[n / 8] is set when a chars or bchars
     * string of the statement holds byte n, a control character of the report's
     * character set (0x00 to 0x1F, 0x7F, 0x80 to 0x9F). */
    unsigned char string_controls[32];
} accs_statement;

/* The statements of an image in the order of their lines. Returns the number of
 * statements the image holds, and fills out[0] onwards with them when max is at least
 * that number (call it with max 0 to learn the number). */
__attribute__((visibility("default"))) size_t accs_image_statements(const accs_image *image, accs_statement *out,
                                                                    size_t max);

/* Release an image (null is allowed). If it is selected, set_db_ptr(NULL) first. */
__attribute__((visibility("default"))) void accs_free_image(accs_image *image);

#ifdef __cplusplus
}
#endif

#endif
