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

/* Most errors that an accs_load_errors lists; the errors after them are counted only. */
#define ACCS_LISTED_ERRORS 20

/* Longest text of an error, its terminating 0 byte included. */
#define ACCS_ERROR_TEXT 512

/* One error of an image file that does not load. */
typedef struct accs_load_error {
    unsigned line;    /* line of the error in its file, from 1; 0 for an error of the file
                         as a whole */
    unsigned column;  /* column in characters from 1; 0 when line is 0 */
    char what[ACCS_ERROR_TEXT];  /* what is wrong: one line without the file name or a
                                    line end, always terminated (cut when longer, never
                                    inside a character) */
} accs_load_error;

/* The errors of an image file, in the order of its lines. */
typedef struct accs_load_errors {
    size_t listed;  /* errors in error[], at most ACCS_LISTED_ERRORS */
    size_t more;    /* errors found after the listed ones, not listed */
    accs_load_error error[ACCS_LISTED_ERRORS];
} accs_load_errors;

/* Parse the text of an image file as accs_parse_image does, but after an error go on at
 * the next statement (the next line), so that one read finds every error of the file.
 * Returns the image, or null when the text holds an error. `errors` (not null) then
 * lists the first ACCS_LISTED_ERRORS errors and counts the rest; the first listed is
 * the one that accs_parse_image names in its err, as "FILE:LINE:COLUMN: what" there.
 * A file that is not a UTF-8 text of statements (UTF-16, a first statement that is not
 * the header "kds-image 1") and running out of memory end the read with that error.
 * When the image loads, errors->listed and errors->more are 0. As with the other
 * loads, nothing of a text with an error is kept. */
__attribute__((visibility("default"))) accs_image *accs_parse_image_errors(const char *text, size_t length,
                                                                           accs_load_errors *errors);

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
     * bytes in front of a keyed record take the column of the entry. Only an image
     * from accs_parse_image_errors, the parse for tools that name places of the file,
     * keeps these columns; for an image from accs_load_image or accs_parse_image this
     * is null. */
    const unsigned *columns;
    size_t length;  /* rec and key: the number of bytes */
} accs_statement;

/* The statements of an image in the order of their lines. Returns the number of
 * statements the image holds, and fills out[0] onwards with them when max is at least
 * that number (call it with max 0 to learn the number). A null image holds none. */
__attribute__((visibility("default"))) size_t accs_image_statements(const accs_image *image, accs_statement *out,
                                                                    size_t max);

/* The line (from 1) of the statement of an image file that wrote the record of `table`
 * at the indexes idx1 and idx2 (0xFFFF for '-'); for the keyed tables 83 and 238, idx1 is
 * the key of the entry and idx2 is not used. 0 when no statement wrote that record, and
 * for a null image. */
__attribute__((visibility("default"))) unsigned accs_record_line(const accs_image *image, unsigned table,
                                                                 unsigned idx1, unsigned idx2);

/* Release an image (null is allowed). If it is the selected image, the selection is
 * cleared first, so that later reads find nothing rather than freed memory. */
__attribute__((visibility("default"))) void accs_free_image(accs_image *image);

#ifdef __cplusplus
}
#endif

#endif
