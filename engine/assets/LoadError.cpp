#include "engine/assets/LoadError.h"

namespace engine {
namespace {

std::string Compose(const std::string& file, const std::string& objectPath,
                    const std::string& field, const std::string& problem) {
    std::string m = file;
    if (!objectPath.empty()) m += ": object \"" + objectPath + "\"";
    if (!field.empty()) m += (objectPath.empty() ? ": field \"" : ", field \"") + field + "\"";
    return m + ": " + problem;
}

}  // namespace

LoadError::LoadError(std::string file, std::string objectPath, std::string field,
                     std::string problem)
    : std::runtime_error(Compose(file, objectPath, field, problem)),
      _file(std::move(file)),
      _objectPath(std::move(objectPath)),
      _field(std::move(field)),
      _problem(std::move(problem)) {}

}  // namespace engine
