#include "app/TraceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if __has_include(<linux/magic.h>)
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/ProtectedFiles.h"
#include "engine/core/Printable.h"
#include "engine/services/EventTrace.h"

namespace app {
namespace fs = std::filesystem;
namespace {

// umask() returns the old mask only while setting a new one, so it is put back at once. A mask of
// 022 gives 0644, where mkstemp alone would leave 0600.
mode_t CreationMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The kernel's views of processes and devices look like files but are not ones: writing
// there could change the running system (/proc/self/mem is this process's memory).
const char* KernelFileSystem(const std::string& path) {
#if !defined(PROC_SUPER_MAGIC)
    (void)path;  // the browser's files have no kernel behind them
    return nullptr;
#else
    struct statfs info {};
    const fs::path where = fs::absolute(path).parent_path();
    if (::statfs(path.c_str(), &info) != 0 && ::statfs(where.c_str(), &info) != 0) return nullptr;
    if (info.f_type == PROC_SUPER_MAGIC) return "/proc";
    if (info.f_type == SYSFS_MAGIC) return "/sys";
    return nullptr;
#endif
}

}  // namespace

TraceFile::~TraceFile() {
    // A failure goes unreported here; call Close first to learn of one.
    std::string ignored;
    Close(ignored);
}

bool TraceFile::Open(const std::string& path, const ProtectedFiles& protectedFiles,
                     std::string& error) {
    const std::string shown = engine::Printable(path);
    if (auto conflict = protectedFiles.Conflict(path)) {
        error = shown + ": refusing to write the trace there: " + *conflict;
        return false;
    }
    if (const char* system = KernelFileSystem(path)) {
        error = shown + ": refusing to write the trace there: it is in " + system +
                ", the kernel's view of the running system, not a file";
        return false;
    }
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) {
        error = shown + ": cannot write the trace (it is a folder)";
        return false;
    }
    int fd = -1;
    if (exists && !S_ISREG(info.st_mode)) {
        // A device or a pipe is a stream: written as it is, never created or truncated.
        fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        _target = path;
        _temporary.clear();
    } else {
        // Through links to where the file is, so that a link stays a link.
        const fs::path target = ProtectedFiles::Resolved(path);
        std::string temporary =
            (target.parent_path() / ("." + target.filename().string().substr(0, 200) + ".XXXXXX"))
                .string();
        fd = ::mkstemp(temporary.data());
        if (fd >= 0) {
            ::fchmod(fd, CreationMode());
            _target = target.string();
            _temporary = temporary;
        }
    }
    if (fd < 0 || !(_file = ::fdopen(fd, "wb"))) {
        error = shown + ": cannot write the trace (" + std::strerror(errno) + ")";
        if (fd >= 0) ::close(fd);
        if (!_temporary.empty()) ::unlink(_temporary.c_str());
        _temporary.clear();
        return false;
    }
    _path = path;
    _writeFailed = false;
    engine::EventTrace::SetSink([this](std::string_view line) {
        if (std::fwrite(line.data(), 1, line.size(), _file) != line.size() ||
            std::fputc('\n', _file) == EOF)
            _writeFailed = true;
    });
    return true;
}

bool TraceFile::Close(std::string& error) {
    if (!_file) return true;
    engine::EventTrace::SetSink(nullptr);
    bool ok = !_writeFailed;
    if (std::fclose(_file) != 0) ok = false;
    _file = nullptr;
    if (!ok) error = engine::Printable(_path) + ": the trace could not be written completely";
    // What was written is kept even when incomplete: it shows how far the run got.
    if (!_temporary.empty() && std::rename(_temporary.c_str(), _target.c_str()) != 0) {
        error = engine::Printable(_path) + ": cannot put the trace in place (" +
                std::strerror(errno) + "); it is in " + engine::Printable(_temporary);
        ok = false;
    }
    _temporary.clear();
    return ok;
}

}  // namespace app
