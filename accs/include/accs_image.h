/* Configuration images for the configuration database access library (libaccsK7Q2).
 *
 * An image file (the format is described in image-format.md, installed with the other
 * documents) is loaded into an image handle, an accs_image *. The handle is what the
 * print library's db argument takes (kdsprint.h): PrintKDS(mode, image, "report.txt")
 * prints the report of the image.
 *
 * Ownership and lifetime: a handle returned by accs_load_image or accs_parse_image
 * belongs to the caller, who releases it with accs_free_image exactly once. The image
 * holds its own copy of everything it read: the file, or the text passed to
 * accs_parse_image, may be closed, changed or freed as soon as the load returned. The
 * print library uses the handle only during a call of PrintKDS or PrintDeltaKDS, so it
 * is safe to free the image once that call has returned. An image is never changed
 * after it was loaded; any number of images may be loaded at once.
 *
 * Threads: loading and freeing images may happen on any thread. The database functions
 * that the print library calls act on one image selected for the whole library (the
 * last handle a report selected); a program that reads the database itself while a
 * report runs on another thread must keep the two apart. */
#ifndef ACCS_IMAGE_H
#define ACCS_IMAGE_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct accs_image accs_image;

/* The largest image file: 256 MiB. accs_load_image reads no further than one byte past
 * it and refuses a larger file (FILE: ACCS_TOO_LARGE_MESSAGE), so that a device or a
 * pipe that never ends costs bounded memory and time; the kdsprint tool applies the
 * same limit to files, devices and standard input. accs_parse_image takes a text of
 * any length. */
#define ACCS_MAX_IMAGE_BYTES ((size_t)256 * 1024 * 1024)
#define ACCS_TOO_LARGE_MESSAGE "larger than 256 MiB, the most an image file may hold"

/* Load the image file at `path`. Returns the image, or null when the file cannot be
 * read or is not a valid image file. Then err (err_size bytes; always terminated when
 * err_size > 0, cut when too small; err may be null when err_size is 0) holds one line
 * without a line end:
 *   "FILE:LINE:COLUMN: what is wrong"  a fault at a place of the file (LINE from 1,
 *                                      COLUMN in characters from 1)
 *   "FILE: what is wrong"              a fault of the file as a whole, or the reason it
 *                                      could not be read ("FILE: No such file or directory")
 * Nothing of a file that fails is kept; no handle needs freeing. */
__attribute__((visibility("default"))) accs_image *accs_load_image(const char *path, char *err, size_t err_size);

/* The same for the text of an image file held in memory: `length` bytes at `text`
 * (which need not end with a 0 byte); `name` stands for the file in messages ("image"
 * when null). */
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
    unsigned line;    /* line of the statement in its file, from 1 */
    unsigned column;  /* column of its keyword, in characters from 1 */
    unsigned table;
    unsigned first, second, third;
    unsigned value;              /* rec and key: the read count */
    const unsigned char *bytes;  /* rec and key: the record's bytes, valid while the image is */
    /* rec and key: for each of the bytes, the column of the text that wrote it (a
     * number, a character of a string, the first digit of a digit pair); the six
     * bytes in front of a keyed record take the column of the entry. */
    const unsigned *columns;
    size_t length;  /* rec and key: the number of bytes */
} accs_statement;

/* The statements of an image in the order of their lines. Returns the number of
 * statements the image holds, and fills out[0] onwards with them when max is at least
 * that number (call it with max 0 to learn the number). A null image holds none. */
__attribute__((visibility("default"))) size_t accs_image_statements(const accs_image *image, accs_statement *out,
                                                                    size_t max);

/* Release an image (null is allowed). If it is the selected image, the selection is
 * cleared first, so that later reads find nothing rather than freed memory. */
__attribute__((visibility("default"))) void accs_free_image(accs_image *image);

#ifdef __cplusplus
}
#endif

#endif
