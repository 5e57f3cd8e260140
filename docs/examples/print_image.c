/* print_image: writes the configuration report of an image file, as a program of
 * another project does it with the installed headers and libraries alone.
 *
 *   print_image IMAGE REPORT [short]
 *
 * Exit status 0 when the report was written, 1 when it could not be, 2 for bad usage
 * or an image file that does not load. */
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <accs_image.h>
#include <kdsprint.h>

int main(int argc, char **argv) {
    if (argc < 3 || argc > 4 || (argc == 4 && strcmp(argv[3], "short") != 0)) {
        fprintf(stderr, "usage: print_image IMAGE REPORT [short]\n");
        return 2;
    }
    /* The image handle belongs to this program: freed once, after the report. */
    char err[512];
    accs_image *image = accs_load_image(argv[1], err, sizeof err);
    if (image == NULL) {
        fprintf(stderr, "print_image: %s\n", err); /* "FILE:LINE:COLUMN: what is wrong" */
        return 2;
    }
    /* mode 1 prints the short report, 0 the full one; the result is 1 when written. */
    int written = PrintKDS(argc == 4 ? 1 : 0, image, argv[2]);
    int reason = errno; /* after 0: why the report was not written */
    accs_free_image(image);
    if (!written) {
        fprintf(stderr, "print_image: %s: %s\n", argv[2], strerror(reason));
        return 1;
    }
    return 0;
}
