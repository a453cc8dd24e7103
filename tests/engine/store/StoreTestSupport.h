#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace store_testing {

// A fresh folder under the system's temporary one, removed with everything in it.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "railleap-store-XXXXXX");
        if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a temporary folder";
        _path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return _path; }
    std::string operator/(std::string_view name) const { return (_path / name).string(); }

  private:
    std::filesystem::path _path;
};

// Collects the log while alive, so expected messages are checked and not printed.
class LogCapture {
  public:
    LogCapture() {
        _previous = engine::Log::SetSink([this](std::string_view m) { messages.emplace_back(m); });
    }
    ~LogCapture() { engine::Log::SetSink(std::move(_previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> messages;

  private:
    engine::Log::Sink _previous;
};

}  // namespace store_testing
