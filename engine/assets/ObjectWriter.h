#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

// The JSON text of object trees, as ObjectReader reads it: every schema field of every
// component, so reading the output builds the same tree. References to objects outside the
// written trees are written as null. Throws std::logic_error for a component whose type
// nobody registered. Keys keep the order a designer writes them in.
class ObjectWriter {
  public:
    static std::string WriteTemplate(const GameObject& root);
    static std::string WriteScene(const std::vector<const GameObject*>& roots);
};

}  // namespace engine
