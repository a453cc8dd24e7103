/*
 * Decides whether writing to a path would hit a registered file or folder. The Add methods store
 * resolved entries and must run before Conflict is asked about a path. Conflict resolves its path
 * the same way, so both sides compare in one form.
 */
#include "app/ProtectedFiles.h"

#include <sys/stat.h>

#include <algorithm>

#include "engine/core/Printable.h"

namespace app {
namespace fs = std::filesystem;
namespace {

bool IsInside(const fs::path& path, const fs::path& folder) {
    // Compared element by element, so /data holds /data/a and /data itself but not /database.
    auto [folderEnd, pathAt] =
        std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    // A trailing separator leaves an empty last element in the folder's path.
    return folderEnd == folder.end() ||
           (std::next(folderEnd) == folder.end() && folderEnd->empty());
}

}  // namespace

fs::path ProtectedFiles::Resolved(const fs::path& path) {
    std::error_code error;
    fs::path at = fs::absolute(path, error);
    if (error) return path.lexically_normal();
    // A link whose target does not exist yet still says where a new file would go.
    for (int hops = 0; hops < 40 && fs::is_symlink(at, error); ++hops) {
        fs::path link = fs::read_symlink(at, error);
        if (error) break;
        // A relative link counts from the folder holding it, not from the working directory.
        at = link.is_absolute() ? link : at.parent_path() / link;
    }
    fs::path resolved = fs::weakly_canonical(at, error);
    return error ? at.lexically_normal() : resolved;
}

void ProtectedFiles::AddFile(const fs::path& file, std::string what) {
    Entry entry{Resolved(file), std::move(what)};
    struct stat info {};
    // stat follows links, so the inode stored is the target's.
    if (::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        entry.hasInode = true;
        entry.device = info.st_dev;
        entry.inode = info.st_ino;
    }
    _entries.push_back(std::move(entry));
}

void ProtectedFiles::AddFolder(const fs::path& folder, std::string what) {
    _entries.push_back({Resolved(folder), std::move(what), true});
}

std::optional<std::string> ProtectedFiles::Conflict(const fs::path& path) const {
    const fs::path resolved = Resolved(path);
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    // The first matching entry gives the message, so the order of adding matters.
    for (const Entry& e : _entries) {
        bool same = e.folder ? IsInside(resolved, e.resolved) : resolved == e.resolved;
        // Inode numbers are unique only within one file system, so the device must match too.
        if (!same && e.hasInode && exists) same = info.st_dev == e.device && info.st_ino == e.inode;
        if (same)
            return "it is " + std::string(e.folder ? "inside " : "") + e.what + " (" +
                   engine::Printable(e.resolved.string()) + ")";
    }
    return std::nullopt;
}

}  // namespace app
