#include "engine/store/DirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {

std::unique_ptr<DirectoryLock> DirectoryLock::Take(const std::string& dir, std::string& error) {
    const std::string path = (std::filesystem::path(dir) / kLockFile).string();
    // Non-blocking and never through a link: whatever sits under the name must not hold
    // the game, and the lock is only ever a plain file of ours.
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | flags, 0600);
    // A lock needs no write access; a file made by an earlier run will do.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path.c_str(), O_RDONLY | flags);
    if (fd < 0) {
        error = "cannot open the lock file " + path + " (" + std::strerror(errno) + ")";
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = "the lock file " + path + " is not a regular file";
        return nullptr;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int err = errno;
        ::close(fd);
        error = err == EWOULDBLOCK ? "another copy of the game is using " + dir
                                   : "cannot lock " + path + " (" + std::strerror(err) + ")";
        return nullptr;
    }
    return std::unique_ptr<DirectoryLock>(new DirectoryLock(fd));
}

DirectoryLock::~DirectoryLock() {
    ::close(_fd);
}

}  // namespace engine
