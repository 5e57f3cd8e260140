// The files of a run of many reports, made safe together: each report is written into
// a temporary file beside its target (as -o writes one); once all are written, one sync
// of each file system they are on, then every rename, then one sync of each folder. A
// crash leaves every target old or new.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "batch_items.h"
#include "output_target.h"

namespace kds_cli {

struct batch_targets {
    folder_set folders;                                // every target's folder, once
    std::vector<std::unique_ptr<output_target>> open;  // the targets of the items, null for a refused one
};

// Set up the target of each of `items` by the rules of -o, into `targets.open`, one
// for each item. A target that is refused (one of the images, another user's link in a
// shared folder, a file that may not be replaced) is said and left null.
void prepare_targets(std::span<const batch_item> items, std::span<const file_identity> images,
                     batch_targets &targets);

// Close the descriptors of the targets of a round of reports, once its workers are
// done; keeps the temporary files. Clears `written[i]` of a target whose close failed.
void close_targets(batch_targets &targets, std::span<bool> written);

// Put every written report in place: sync, rename, sync the folders. A target whose
// report was not written keeps its file and loses its temporary file. Clears `written[i]`
// of a target that could not be put in place.
void finish_targets(batch_targets &targets, std::span<bool> written);

}  // namespace kds_cli
