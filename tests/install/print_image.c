/* A program of another project: loads an image file and writes its configuration
 * report, built against the installed headers and libraries alone. */
#include <stdio.h>

#include <accs_image.h>
#include <kdsprint.h>

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: print_image IMAGE REPORT\n");
        return 2;
    }
    char err[512];
    accs_image *image = accs_load_image(argv[1], err, sizeof err);
    if (image == NULL) {
        fprintf(stderr, "%s\n", err);
        return 2;
    }
    int written = PrintKDS(0, image, argv[2]);
    accs_free_image(image);
    return written ? 0 : 1;
}
