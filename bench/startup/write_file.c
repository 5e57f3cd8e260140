/* A C program that writes a file: BYTES bytes of 80-character report lines to FILE
 * through stdio, the floor of a run that writes a report. With --sync it writes as the
 * tool's -o does: into a temporary file beside FILE, synced, renamed over FILE, and
 * the folder synced.
 *
 *   write_file [--sync] FILE BYTES
 */
#include <fcntl.h>
#include <libgen.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char **argv) {
    int sync_file = argc > 1 && strcmp(argv[1], "--sync") == 0;
    if (argc != 3 + sync_file) {
        fprintf(stderr, "usage: write_file [--sync] FILE BYTES\n");
        return 2;
    }
    const char *target = argv[1 + sync_file];
    long bytes = atol(argv[2 + sync_file]);
    char path[PATH_MAX];
    if (snprintf(path, sizeof path, "%s%s", target, sync_file ? ".XXXXXX" : "") >= (int)sizeof path) return 1;
    FILE *f;
    if (sync_file) {
        int fd = mkstemp(path);
        f = fd >= 0 ? fdopen(fd, "wb") : NULL;
    } else {
        f = fopen(path, "wb");
    }
    if (f == NULL) return 1;
    static const char line[] = "Caption of a report line                  value                               \r\n";
    for (long left = bytes; left > 0; left -= (long)sizeof line - 1)
        fwrite(line, 1, left < (long)sizeof line - 1 ? (size_t)left : sizeof line - 1, f);
    if (fflush(f) != 0) return 1;
    if (sync_file && fsync(fileno(f)) != 0) return 1;
    if (fclose(f) != 0) return 1;
    if (!sync_file) return 0;
    if (rename(path, target) != 0) return 1;
    char folder[PATH_MAX];
    snprintf(folder, sizeof folder, "%s", target);
    int dir = open(dirname(folder), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return 0;
}
