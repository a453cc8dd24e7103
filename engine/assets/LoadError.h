#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A resource file exists but cannot be used: bad JSON, an unknown component type or field, a
// value of the wrong type, a reference that resolves to nothing, undecodable picture or sound.
// The message names the file, the object path and the field, so a designer can fix the data.
class LoadError : public std::runtime_error {
  public:
    LoadError(std::string file, std::string objectPath, std::string field, std::string problem);

    const std::string& file() const { return _file; }              // relative to the root
    const std::string& objectPath() const { return _objectPath; }  // "" when not in an object
    const std::string& field() const { return _field; }            // "" when not at a field
    const std::string& problem() const { return _problem; }

  private:
    std::string _file, _objectPath, _field, _problem;
};

}  // namespace engine
