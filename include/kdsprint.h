/* kdsprint: the print library of the telephone system's administration application.
 *
 * PrintKDS writes the configuration report of one configuration image, PrintDeltaKDS
 * the delta report of two: only the lines in which their reports differ.
 *
 * The image: `db`, `old_db` and `new_db` are image handles. The print library hands
 * them unchanged to the configuration database access library it is linked with, which
 * selects the image for every read of the report. With libaccsK7Q2 a handle is an
 * accs_image * that accs_load_image or accs_parse_image returned (accs_image.h); a null
 * handle selects no image, and then every read finds nothing: the report of an empty
 * configuration, printed in German. The print library does not use the handle after
 * the call returned (libaccsK7Q2 keeps it selected until another is selected, and
 * accs_free_image clears that selection), so the image may be freed then.
 *
 * The report file is created, or truncated when it exists, and written in binary mode.
 * It is plain 8-bit text in ISO 8859-1: the report's texts are ASCII, the characters of
 * names come from the image byte for byte. PrintKDS's report begins with an empty line
 * and ends every line with CR LF, after at most 133 characters. The delta report's
 * lines are laid out as delta-report.md (installed with the other documents) describes.
 *
 * Results: 1 when the whole report was written and closed; 0 when it was not. After 0,
 * errno says why:
 *   EINVAL   report_name is null; no file was touched
 *   EDEADLK  the call was made from inside a running call on the same thread (from a
 *            database function the print library called); no file was touched
 *   ENOMEM   memory for the output buffer (the file was created or truncated and stays
 *            empty), for PrintDeltaKDS's two renderings (no file touched) or for a long
 *            delta title (the delta report was written without its title) could not be had
 *   other    the reason the report file could not be created (ENOENT, EACCES, ...) or
 *            written or closed (ENOSPC, EIO, EFBIG, ...); a file that failed part-way
 *            holds what was written before the failure
 * After 1, errno is unspecified.
 *
 * Calls: any thread may call; calls run one at a time for the whole process. A call
 * that comes while another runs on another thread waits for it, so overlapping calls
 * each write the report they would write alone. A call made on the thread of a running
 * call returns 0 at once (EDEADLK). The image selected for a report stays selected in
 * the database access library for the whole library, so a program that reads the
 * database itself on another thread while a report runs must keep the two apart.
 *
 * The library prints no messages and throws no exceptions. */
#ifndef KDSPRINT_H
#define KDSPRINT_H

#if defined(KDSPRINT_BUILDING)
#define KDSPRINT_EXPORT __attribute__((visibility("default")))
#else
#define KDSPRINT_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The configuration report of image `db` into the file `report_name`.
 * mode: 1 prints the short report (a fixed selection of the most used sections: date
 * and time, licence and service codes, system name, abbreviated dialling, the stations'
 * main settings and a few lists); any other value prints the full report.
 * report_name: the path of the report file; must not be null (EINVAL). */
KDSPRINT_EXPORT int PrintKDS(int mode, void *db, const char *report_name);

/* The delta report of two images into the file `report_name`: the title block, then
 * each line in which the reports of `old_db` and `new_db` differ, with the headings of
 * its group in front.
 * mode: as for PrintKDS, for both images.
 * old_name, new_name: the image files the two images were loaded from. Only their
 * modification date and time are read, for the title line "old_name (date time) ->
 * new_name (date time)" in the language of the new image. Either may be null, and so
 * may a name whose file cannot be found or that is "-" (standard input):
 *   old_name null: the title shows an empty name without date and time;
 *   new_name null: the title shows old_name again, with the current date and time;
 *   a file that cannot be found, or "-": its name with the date and time left blank,
 *   "- ( )".
 * report_name: the path of the delta report file; must not be null (EINVAL). */
KDSPRINT_EXPORT int PrintDeltaKDS(int mode, void *old_db, void *new_db, const char *old_name,
                                  const char *new_name, const char *report_name);

#ifdef __cplusplus
}
#endif

#endif
