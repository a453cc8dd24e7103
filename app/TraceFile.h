#pragma once

#include <cstdio>
#include <string>

namespace app {

class ProtectedFiles;

// The --trace file: receives the event trace, one line per event, while it is open.
//
// A trace never destroys a file in place. A regular file (or a new one) is written as a
// temporary file beside it, ".<name>.XXXXXX", and renamed over it when the trace closes,
// so until then the old file is untouched and another link to it is never cut short. A
// device or a pipe (/dev/stdout, /dev/full, a FIFO) is written directly, without being
// truncated. A path that is one of the run's protected files, or lies inside one of its
// protected folders, is refused.
class TraceFile {
  public:
    TraceFile() = default;
    ~TraceFile();
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    // Starts the trace at path and makes it the trace's sink. False, with the reason in
    // error, when the path is protected or cannot be written.
    bool Open(const std::string& path, const ProtectedFiles& protectedFiles, std::string& error);
    // Detaches the sink, flushes and closes the file and puts it in place. False, with the
    // reason in error, when a line could not be written or the file not be put in place.
    bool Close(std::string& error);

  private:
    std::FILE* _file = nullptr;
    std::string _path;       // as given, for messages
    std::string _target;     // where the trace ends up
    std::string _temporary;  // empty when writing to the target directly
    bool _writeFailed = false;
};

}  // namespace app
