#pragma once

#include <memory>
#include <string>

namespace engine {

// The file in a data folder that one copy of the game at a time holds a lock on.
inline constexpr const char* kLockFile = "lock";

// An exclusive lock on a data folder, held while the object lives, so that two copies of
// the game never write the same data. The system drops it when the process ends, however
// it ends, so a crash leaves nothing to clean up. Two locks on one folder conflict even
// within one process.
class DirectoryLock {
  public:
    // Null, with a one-line reason in `error`, when the folder is held by another copy
    // of the game or its lock file cannot be made or locked.
    static std::unique_ptr<DirectoryLock> Take(const std::string& dir, std::string& error);
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

  private:
    explicit DirectoryLock(int fd) : _fd(fd) {}
    int _fd;
};

}  // namespace engine
