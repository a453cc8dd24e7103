#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// A resource file exists but cannot be used: bad JSON, an unknown component type or field, a
// value of the wrong type, a reference that resolves to nothing, undecodable picture or sound.
// The message names the file, the object path and the field, so a designer can fix the data;
// when the file was loaded for another one (a template's resource field), it also names the
// files that referred to it, outermost first.
class LoadError : public std::runtime_error {
  public:
    LoadError(std::string file, std::string objectPath, std::string field, std::string problem);

    const std::string& file() const { return _file; }              // relative to the root
    const std::string& objectPath() const { return _objectPath; }  // "" when not in an object
    const std::string& field() const { return _field; }            // "" when not at a field
    const std::string& problem() const { return _problem; }
    // The files through which the faulty one was reached, outermost first.
    const std::vector<std::string>& referrers() const { return _referrers; }

    const char* what() const noexcept override { return _message.c_str(); }

    // Notes that the error came up while loading file, unless it is file's own error.
    void ReferredBy(const std::string& file);

  private:
    std::string _file, _objectPath, _field, _problem;
    std::vector<std::string> _referrers;
    std::string _message;
};

}  // namespace engine
