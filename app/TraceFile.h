#pragma once

#include <cstdio>
#include <string>

namespace app {

// The --trace file: receives the event trace, one line per event, while it is open.
class TraceFile {
  public:
    TraceFile() = default;
    ~TraceFile();
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    // Creates (or empties) the file and makes it the trace's sink. False, with the reason in
    // error, when it cannot be written.
    bool Open(const std::string& path, std::string& error);
    // Detaches the sink and closes the file. False, with the reason in error, when a line
    // could not be written.
    bool Close(std::string& error);

  private:
    std::FILE* _file = nullptr;
    std::string _path;
    bool _writeFailed = false;
};

}  // namespace app
