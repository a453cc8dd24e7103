#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/Material.h"

namespace engine {

// Materials in JSON: {"shader": "...", "colors": {"_Color": [r, g, b, a]},
// "floats": {"_Glossiness": 0.5}}. Included only by Resources.cpp, which parses the file;
// load materials through Resources.
class MaterialReader {
  public:
    // Throws LoadError naming file and the property at fault.
    static Material Read(const nlohmann::json& doc, const std::string& file);
};

}  // namespace engine
