/*
 * Works out the path of the data folder and creates it level by level. The two-argument Resolve
 * only gathers the environment and hands it to the four-argument one, which decides from its
 * parameters alone; Create takes a path such as the one they return.
 */
#include "engine/store/DataDirectory.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

bool IsSet(const char* value) {
    return value && *value;
}

}  // namespace

std::string DataDirectory::Resolve(const std::string& option, const std::string& folderName) {
    const char* home = std::getenv("HOME");
    if (!IsSet(home)) {
        // pw_dir points into storage of the C library that a later lookup may overwrite, so it is
        // used at once.
        if (const passwd* entry = getpwuid(getuid())) home = entry->pw_dir;
    }
    return Resolve(option, folderName, std::getenv("XDG_DATA_HOME"), home);
}

std::string DataDirectory::Resolve(const std::string& option, const std::string& folderName,
                                   const char* xdgDataHome, const char* home) {
    namespace fs = std::filesystem;
    if (!option.empty()) return option;
    // A relative XDG_DATA_HOME is invalid and is to be ignored.
    if (IsSet(xdgDataHome) && fs::path(xdgDataHome).is_absolute())
        return (fs::path(xdgDataHome) / folderName).string();
    if (IsSet(home)) return (fs::path(home) / ".local" / "share" / folderName).string();
    return "";
}

bool DataDirectory::Create(const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    if (dir.empty()) {
        error = "no data directory given";
        return false;
    }
    fs::path partial;
    // For /a/b, partial grows as /, /a, /a/b and mkdir runs on the last two; a trailing slash
    // yields an empty part, which is skipped.
    for (const fs::path& part : fs::path(dir)) {
        partial /= part;
        if (part.empty() || part == "/" || part == "." || part == "..") continue;
        if (::mkdir(partial.c_str(), 0700) == 0) {
            // The umask may have taken bits we want; it cannot have added any.
            ::chmod(partial.c_str(), 0700);
            continue;
        }
        // Saved before stat, which may overwrite errno. Since stat follows links, a link to a
        // directory counts as an existing folder.
        int err = errno;
        struct stat info {};
        if (err == EEXIST && ::stat(partial.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
        error = "cannot create the data directory " + dir + " (" + partial.string() + ": " +
                (err == EEXIST ? std::string("not a directory") : std::strerror(err)) + ")";
        return false;
    }
    return true;
}

}  // namespace engine
