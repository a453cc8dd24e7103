#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The files and folders a run reads or owns (the player's data, the script, the program,
// its resources), which nothing the run writes on request (the trace) may replace.
class ProtectedFiles {
  public:
    // A single file, recognised by its path after links and ".." are resolved and, when it
    // is a regular file that exists now, by device and inode (so a hard link to it is
    // recognised too). `what` names it in messages: "the script being played".
    void AddFile(const std::filesystem::path& file, std::string what);
    // The folder and everything inside it, by resolved path.
    void AddFolder(const std::filesystem::path& folder, std::string what);

    // Absolute, with every link (a dangling last one too) and ".." resolved: where a file
    // written at `path` ends up.
    static std::filesystem::path Resolved(const std::filesystem::path& path);

    // Why `path` must not be written, as "it is the script being played (play.txt)";
    // nullopt when it is none of these.
    std::optional<std::string> Conflict(const std::filesystem::path& path) const;

  private:
    struct Entry {
        std::filesystem::path resolved;
        std::string what;
        bool folder = false;
        bool hasInode = false;
        dev_t device = 0;
        ino_t inode = 0;
    };
    std::vector<Entry> _entries;
};

}  // namespace app
