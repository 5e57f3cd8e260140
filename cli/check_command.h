// kdsprint check: what an image file loads but cannot mean.
#pragma once

// Loads each of the `count` image files and lists on standard output, as "FILE:LINE:
// what", the statements that load but that no report can show: records of tables the
// print library never reads, records with indexes where it reads their table without
// (or the other way round), and strings holding control characters. A file that does
// not load is named on standard error. Returns the exit status: 0 when every image is
// clean, 1 when there are findings, 2 when an image does not load (2 wins).
int run_check(int count, char **images);
