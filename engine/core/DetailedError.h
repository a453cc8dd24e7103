#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// An error whose message stays exactly as its thrower wrote it (callers may match it) and
// which carries what the log needs besides, such as the resource that was missing.
// Log::Describe writes both.
class DetailedError : public std::runtime_error {
  public:
    DetailedError(const std::string& message, std::string detail)
        : std::runtime_error(message), _detail(std::move(detail)) {}
    const std::string& detail() const { return _detail; }

  private:
    std::string _detail;
};

}  // namespace engine
