// Following the name of an output target through its folders and symbolic links.
#include "target_path.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "file_identity.h"
#include "messages.h"

namespace kds_cli {

namespace {

constexpr int most_links = 40;  // as the kernel follows at most

// Whether `folder` is the folder of this process's descriptors in /proc.
bool holds_own_descriptors(int folder) {
    struct stat here {}, own {};
    if (fstat(folder, &here) != 0) return false;
    for (const char *path : {"/proc/self/fd", "/proc/thread-self/fd"})
        if (stat(path, &own) == 0 && identity_of(here) == identity_of(own)) return true;
    return false;
}

// The descriptor number that `part` spells, or -1.
int descriptor_number(const std::string &part) {
    if (part.empty() || part.size() > 9 || part.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoi(part);
}

// Whether a link with `link` as its status may be followed from `folder`: anywhere
// but in a shared folder, and there when it is the user's or the folder owner's.
bool may_follow(int folder, const struct stat &link) {
    struct stat shared {};
    if (fstat(folder, &shared) != 0) return false;
    if ((shared.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
    return link.st_uid == geteuid() || link.st_uid == shared.st_uid;
}

// A name that ends in a slash names the folder itself.
std::string with_folder_end(std::string path) {
    if (!path.empty() && path.back() == '/') path += '.';
    return path;
}

int cannot(const char *what, const char *shown, int reason) {
    say("cannot %s %s: %s", what, shown, std::strerror(reason));
    return exit_failed;
}

// A walk from folder to folder, as messages name the folder reached. The folder it starts
// from (the root, or the working folder) is opened only when a name must be looked at in
// it: a folder entered from there is opened by its name from the start.
struct walk {
    int folder = -1;
    bool from_root = false;
    bool started = false;  // `folder` is the start folder or one entered from it
    std::string where;  // the folder reached, ending in '/'; empty for the working folder

    ~walk() {
        if (folder >= 0) close(folder);
    }
    void start(bool root) {
        if (folder >= 0) close(folder);
        folder = -1;
        from_root = root;
        started = false;
        where.clear();
        if (root) where += '/';
    }
    // Open the start folder, where no folder was entered yet. False with errno set.
    bool open_start() {
        if (started) return true;
        folder = open(from_root ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
        started = folder >= 0;
        return started;
    }
    // Enter the folder `part`, which is no symbolic link. False with errno set.
    bool enter(const std::string &part) {
        constexpr int flags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        int next = started ? openat(folder, part.c_str(), flags) : openat(AT_FDCWD, (where + part).c_str(), flags);
        if (next < 0) return false;
        if (folder >= 0) close(folder);
        folder = next;
        started = true;
        where += part + "/";
        return true;
    }
    std::string folder_shown() const {
        if (where.empty()) return ".";
        return where.size() == 1 ? where : where.substr(0, where.size() - 1);
    }
};

}  // namespace

int find_target(const char *name, target_path &found) {
    std::string rest = with_folder_end(name);  // what is left to follow
    if (rest.empty()) return cannot("create", name, ENOENT);
    walk at;
    at.start(rest[0] == '/');
    int links = 0;
    for (;;) {
        std::size_t start = rest.find_first_not_of('/');
        std::size_t slash = rest.find('/', start);
        const bool last = slash == std::string::npos;
        const std::string part = rest.substr(start, last ? std::string::npos : slash - start);
        const std::string after = last ? std::string() : rest.substr(rest.find_first_not_of('/', slash));
        // A folder that is no link is entered at once (O_NOFOLLOW with O_DIRECTORY refuses a
        // link); anything else is looked at first.
        if (!last && at.enter(part)) {
            rest = after;
            continue;
        }
        if (!at.open_start()) return cannot("create", name, errno);
        if (last && descriptor_number(part) >= 0 && holds_own_descriptors(at.folder)) {
            found.descriptor = descriptor_number(part);
            return exit_ok;
        }
        struct stat status {};
        if (fstatat(at.folder, part.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (!last || errno != ENOENT) return cannot("create", name, errno);
        } else if (S_ISLNK(status.st_mode)) {
            const std::string link = at.where + part;
            if (!may_follow(at.folder, status)) {
                say("refusing to follow %s: a symbolic link in the shared folder %s that belongs neither to you "
                    "nor to the folder's owner",
                    link.c_str(), at.folder_shown().c_str());
                return exit_usage;
            }
            if (++links > most_links) return cannot("write", name, ELOOP);
            char text[PATH_MAX];
            ssize_t n = readlinkat(at.folder, part.c_str(), text, sizeof text);
            if (n < 0) return cannot("write", name, errno);
            if (n == 0 || static_cast<std::size_t>(n) == sizeof text) return cannot("write", name, n ? ENAMETOOLONG : ENOENT);
            std::string to = with_folder_end(std::string(text, static_cast<std::size_t>(n)));
            if (to[0] == '/') at.start(true);
            if (!last) {
                to += '/';
                to += after;
            }
            rest = std::move(to);
            continue;
        } else if (!last) {
            if (!S_ISDIR(status.st_mode)) return cannot("create", name, ENOTDIR);
            if (!at.enter(part)) return cannot("create", name, errno);
            rest = after;
            continue;
        } else {
            found.exists = true;
            found.status = status;
        }
        found.name = part;
        found.folder = at.folder;
        at.folder = -1;
        return exit_ok;
    }
}

}  // namespace kds_cli
