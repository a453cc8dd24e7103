#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A resource that was asked for is not there (or is of another kind, or its path is not a
// safe resource path). Nothing in the game catches it: it ends the operation that asked.
class FileNotFoundError : public std::runtime_error {
  public:
    FileNotFoundError(std::string path, const std::string& message)
        : std::runtime_error(message), _path(std::move(path)) {}
    // The resource path that was asked for.
    const std::string& path() const { return _path; }

  private:
    std::string _path;
};

}  // namespace engine
