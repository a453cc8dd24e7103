#include "engine/services/JsonLinesAnalyticsSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string UtcTimestamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t secs = system_clock::to_time_t(now);
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<int>(ms));
    return buf;
}

constexpr const char* kNotRegular = "not a regular file";

// Closes the descriptor when it goes.
struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::string JsonLinesAnalyticsSink::PathIn(const std::string& dataDir) {
    if (dataDir.empty()) return kFileName;
    return dataDir.back() == '/' ? dataDir + kFileName : dataDir + "/" + kFileName;
}

std::string JsonLinesAnalyticsSink::Append(const std::string& line) {
    // Looked at before opening: opening a device or a pipe may itself wait or act.
    struct stat info {};
    if (::stat(_path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return kNotRegular;
    // Non-blocking, in case a pipe took the file's place since: the open must not wait
    // for a reader. It changes nothing for a regular file.
    FileDescriptor file;
    file.fd = ::open(_path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0600);
    if (file.fd < 0) return std::strerror(errno);
    if (::fstat(file.fd, &info) != 0) return std::strerror(errno);
    if (!S_ISREG(info.st_mode)) return kNotRegular;

    // A file ending inside a line holds a write cut short that could not be taken back:
    // the report starts a line of its own.
    char last = '\n';
    if (info.st_size > 0 && ::pread(file.fd, &last, 1, info.st_size - 1) != 1) last = '\n';
    std::string out;
    out.reserve(line.size() + 1);
    if (last != '\n') out.push_back('\n');
    out.append(line);

    // One write on an appending descriptor: a line from another copy of the game cannot
    // land inside it.
    ssize_t written;
    do {
        written = ::write(file.fd, out.data(), out.size());
    } while (written < 0 && errno == EINTR);
    if (written == static_cast<ssize_t>(out.size())) return "";
    const std::string reason = written < 0 ? std::string(std::strerror(errno))
                                           : "only " + std::to_string(written) + " of " +
                                                 std::to_string(out.size()) + " bytes written";
    // The part that went out is the end of the file: cut it off again. Should that fail,
    // the cut line stays and the next report starts after a line break.
    if (written > 0 && ::fstat(file.fd, &info) == 0 && info.st_size >= written &&
        ::ftruncate(file.fd, info.st_size - written) != 0)
        return reason + ", and the cut line stays";
    return reason;
}

void JsonLinesAnalyticsSink::Send(const AnalyticsReport& report) {
    std::string line = report.ToJson();
    // The report is a JSON object; the timestamp goes in as its last member.
    line.pop_back();
    line += ",\"timestamp\":\"" + UtcTimestamp() + "\"}\n";

    const std::string error = Append(line);
    _failed = !error.empty();
    if (_failed && !_reported) {
        _reported = true;
        Log::Error("analytics: cannot write " + _path + " (" + error +
                   "); reports are not being saved");
    }
}

}  // namespace engine
