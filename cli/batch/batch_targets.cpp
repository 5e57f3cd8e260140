// Temporary files beside the targets of a run of many reports, and putting them in place
// together.
#include "batch_targets.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "messages.h"
#include "temporary_name.h"

namespace kds_cli {

namespace {

int sync_folder(int folder, bool whole_file_system) {
    int dir = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return errno;
    int reason = (whole_file_system ? syncfs(dir) : fsync(dir)) == 0 ? 0 : errno;
    close(dir);
    return reason;
}

// Remove the temporary file of a report that is not put in place. Its name stays
// guarded until the run releases all of them at once, so that a run whose every report
// failed does not search the guarded names once for each.
void drop_temporary(std::unique_ptr<output_target> &target) {
    if (target == nullptr) return;
    if (!target->temp_name.empty()) unlinkat(target->folder, target->temp_name.c_str(), 0);
    target->temp_name.clear();
    target.reset();
}

}  // namespace

void prepare_targets(std::span<const batch_item> items, std::span<const file_identity> images,
                     batch_targets &targets) {
    for (const batch_item &item : items) {
        auto target = std::make_unique<output_target>();
        if (prepare_output(item.target.c_str(), images, *target, &targets.folders) != exit_ok) target.reset();
        targets.open.push_back(std::move(target));
    }
}

void close_targets(batch_targets &targets, std::span<bool> written) {
    for (std::size_t i = 0; i < targets.open.size(); ++i) {
        output_target *target = targets.open[i].get();
        if (target == nullptr || target->fd < 0 || target->kind == target_kind::descriptor) continue;
        const int fd = target->fd;
        target->fd = -1;
        if (close(fd) != 0 && written[i]) {
            say("cannot write %s: %s", target->shown.c_str(), std::strerror(errno));
            written[i] = false;
        }
    }
}

void finish_targets(batch_targets &targets, std::span<bool> written) {
    // A report that was not written leaves its target as it was.
    for (std::size_t i = 0; i < targets.open.size(); ++i)
        if (!written[i]) drop_temporary(targets.open[i]);
    // Every file system that holds a target, synced once: the reports are on the disk
    // before any takes the place of an earlier one.
    std::vector<dev_t> synced;
    bool any_written = std::find(written.begin(), written.end(), true) != written.end();
    for (const auto &[identity, folder] : targets.folders.open) {
        if (!any_written || std::find(synced.begin(), synced.end(), identity.device) != synced.end()) continue;
        synced.push_back(identity.device);
        if (int reason = sync_folder(folder, true); reason != 0) {
            say("cannot write the reports of this run to the disk: %s", std::strerror(reason));
            for (std::size_t i = 0; i < written.size(); ++i) {
                written[i] = false;
                drop_temporary(targets.open[i]);
            }
            release_names();
            return;
        }
    }
    for (std::size_t i = 0; i < targets.open.size(); ++i) {
        output_target *target = targets.open[i].get();
        if (target == nullptr || target->kind != target_kind::replaced_file) continue;
        if (renameat(target->folder, target->temp_name.c_str(), target->folder, target->name.c_str()) != 0) {
            say("cannot replace %s: %s", target->shown.c_str(), std::strerror(errno));
            written[i] = false;
            continue;
        }
        target->temp_name.clear();
    }
    // The renames made lasting; a folder that cannot be synced is no failure.
    for (const auto &[identity, folder] : targets.folders.open) sync_folder(folder, false);
    release_names();
    targets.open.clear();
}

}  // namespace kds_cli
