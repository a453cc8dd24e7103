#pragma once

#include <string>

#include "engine/core/DetailedError.h"

namespace engine {

// A resource that was asked for is not there (or is of another kind, or its path is not a
// safe resource path). Nothing in the game catches it: it ends the operation that asked. The
// message is the thrower's; the log line adds the kind and the path.
class FileNotFoundError : public DetailedError {
  public:
    // kind as AssetKindName gives it ("template"), or what else was asked for ("folder").
    FileNotFoundError(std::string path, const std::string& kind, const std::string& message)
        : DetailedError(message, "missing " + kind + " \"" + path + "\""), _path(std::move(path)) {}
    FileNotFoundError(std::string path, const std::string& message)
        : FileNotFoundError(std::move(path), "resource", message) {}
    // The resource path that was asked for.
    const std::string& path() const { return _path; }

  private:
    std::string _path;
};

}  // namespace engine
