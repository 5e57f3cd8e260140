// The reports of a run of many: one per image (report IMAGE... -d DIR) or per pair of
// images of the same file name in two folders (delta --pairs OLD_DIR NEW_DIR -d DIR),
// each with the file it is written to, DIR/NAME and the view's ending, NAME being the
// image's file name without ".kds".
#pragma once

#include <string>
#include <vector>

#include "command_line.h"
#include "file_identity.h"

namespace kds_cli {

struct batch_item {
    std::string name;                  // NAME
    std::vector<std::string> images;   // the image, or the old and the new image
    std::string target;                // DIR/NAME.txt, .html, .jsonl (the delta's NAME.delta.txt ...)
};

struct batch_plan {
    std::vector<batch_item> items;
    std::vector<file_identity> images;  // every image file of the run, never written over
    unsigned unpaired = 0;              // names found on one side of --pairs only
};

// The ending of the files that `line` writes: ".txt", ".html" or ".jsonl", after
// ".delta" for the delta.
std::string target_ending(const command_line &line);

// The items of the run that `line` asks for, in the order of the images (by file name
// for --pairs). A name on one side only of --pairs is said and counted. Returns exit_ok,
// or the usage status after saying why there is nothing to run: an image from standard
// input, a folder that cannot be read, two images with the same NAME.
int plan_batch(const command_line &line, batch_plan &plan);

}  // namespace kds_cli
