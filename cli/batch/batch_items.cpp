// Making the list of a run's reports from the images or the two folders of pairs.
#include "batch_items.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <string_view>

#include "image_input.h"
#include "messages.h"

namespace kds_cli {

namespace {

constexpr std::string_view image_ending = ".kds";

// Whether `file` ends in ".kds", in any case (".KDS" too).
bool has_image_ending(std::string_view file) {
    return file.size() >= image_ending.size() &&
           strncasecmp(file.data() + file.size() - image_ending.size(), image_ending.data(), image_ending.size()) == 0;
}

// NAME: the file name of `path` without its folders and its ".kds".
std::string name_of(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (has_image_ending(file)) file.remove_suffix(image_ending.size());
    return std::string(file);
}

std::string in_folder(std::string_view folder, std::string_view file) {
    std::string path(folder);
    if (!path.empty() && path.back() != '/') path += '/';
    path += file;
    return path;
}

// The image files of `folder`, by file name: every name ending in ".kds" (".KDS") that
// is not hidden. False when the folder cannot be read, after saying why.
bool images_in(const char *folder, std::map<std::string, std::string> &files) {
    DIR *dir = opendir(folder);
    if (dir == nullptr) {
        say("cannot read the folder %s: %s", folder, std::strerror(errno));
        return false;
    }
    errno = 0;
    while (const dirent *entry = readdir(dir)) {
        const std::string_view file = entry->d_name;
        if (file.starts_with('.') || !has_image_ending(file)) continue;
        files.emplace(std::string(file), in_folder(folder, file));
    }
    const int reason = errno;
    closedir(dir);
    if (reason != 0) {
        say("cannot read the folder %s: %s", folder, std::strerror(reason));
        return false;
    }
    return true;
}

void note_image(batch_plan &plan, const std::string &path) {
    struct stat status {};
    if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) plan.images.push_back(identity_of(status));
}

// The pairs of --pairs: each image of NEW with the image of the same file name in OLD.
bool plan_pairs(const command_line &line, batch_plan &plan) {
    const char *old_folder = line.operands[0], *new_folder = line.operands[1];
    std::map<std::string, std::string> old_files, new_files;
    if (!images_in(old_folder, old_files) || !images_in(new_folder, new_files)) return false;
    auto o = old_files.begin();
    auto n = new_files.begin();
    while (o != old_files.end() || n != new_files.end()) {
        if (n == new_files.end() || (o != old_files.end() && o->first < n->first)) {
            say("%s: no image of that name in %s; no delta written", o->second.c_str(), new_folder);
            ++plan.unpaired;
            ++o;
        } else if (o == old_files.end() || n->first < o->first) {
            say("%s: no image of that name in %s; no delta written", n->second.c_str(), old_folder);
            ++plan.unpaired;
            ++n;
        } else {
            plan.items.push_back({name_of(n->first), {o->second, n->second}, {}});
            ++o;
            ++n;
        }
    }
    return true;
}

}  // namespace

std::string target_ending(const command_line &line) {
    std::string ending = line.command != nullptr && std::string_view(line.command) == "delta" ? ".delta" : "";
    ending += file_ending(line.view);
    return ending;
}

int plan_batch(const command_line &line, batch_plan &plan) {
    if (line.pairs) {
        if (!plan_pairs(line, plan)) return exit_usage;
    } else {
        for (const char *operand : line.operands) {
            if (is_stdin_operand(operand))
                return usage_error("an image from standard input has no file name to name its report in -d");
            plan.items.push_back({name_of(operand), {operand}, {}});
        }
    }
    const std::string ending = target_ending(line);
    // Two images of one NAME would write one file: refused before any report is made.
    std::map<std::string, const batch_item *> by_name;
    for (batch_item &item : plan.items) {
        item.target = in_folder(line.directory, item.name + ending);
        const auto [at, fresh] = by_name.emplace(item.name, &item);
        if (!fresh)
            return usage_error("%s and %s would both be written to %s", at->second->images.back().c_str(),
                               item.images.back().c_str(), item.target.c_str());
        for (const std::string &image : item.images) note_image(plan, image);
    }
    return exit_ok;
}

}  // namespace kds_cli
