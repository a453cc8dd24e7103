#pragma once

#include <string>

#include "Mesh.h"

namespace artgen {

// Writes a model as one glTF 2.0 binary file with its buffer inside. Returns false, with a
// line on stderr, when the model is malformed or the file cannot be written.
bool WriteGlb(const Model& model, const std::string& path);

}  // namespace artgen
