/* kdsprint: the print library of the telephone system's administration application.
 * Both functions write a plain-text report file (CR LF line ends) and return 1 when it
 * was written, 0 when it could not be. Calls run one at a time: a call from another
 * thread waits for the running one; a call made from inside a running call (on its
 * thread) returns 0 and leaves its report file alone. */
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

/* The configuration report of image `db` into the file `report_name` (created or
 * truncated). mode 1 prints the short report, any other value the full report. */
KDSPRINT_EXPORT int PrintKDS(int mode, void *db, const char *report_name);

/* The delta report of two images: only the lines in which the renderings of `old_db`
 * and `new_db` differ. old_name and new_name (which may be null) are the image files,
 * whose modification times stand in the title. */
KDSPRINT_EXPORT int PrintDeltaKDS(int mode, void *old_db, void *new_db, const char *old_name,
                                  const char *new_name, const char *report_name);

#ifdef __cplusplus
}
#endif

#endif
