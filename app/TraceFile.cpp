#include "app/TraceFile.h"

#include <cerrno>
#include <cstring>

#include "engine/services/EventTrace.h"

namespace app {

TraceFile::~TraceFile() {
    std::string ignored;
    Close(ignored);
}

bool TraceFile::Open(const std::string& path, std::string& error) {
    _file = std::fopen(path.c_str(), "wb");
    if (!_file) {
        error = path + ": cannot write the trace (" + std::strerror(errno) + ")";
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
    if (!ok) error = _path + ": the trace could not be written completely";
    return ok;
}

}  // namespace app
