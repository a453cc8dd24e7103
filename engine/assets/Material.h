#pragma once

#include <map>
#include <string>

#include "engine/core/Color.h"

namespace engine {

// What a surface looks like: a shader name and its named colour and float properties
// ("_Color", "_Glossiness"...). Plain data; the renderer reads it.
class Material {
  public:
    std::string name;  // the resource path it was loaded from, "" when made in code
    std::string shader;

    bool HasColor(const std::string& property) const { return _colors.count(property) != 0; }
    // The colour of a property; white when the material does not have it.
    Color GetColor(const std::string& property) const;
    void SetColor(const std::string& property, Color value) { _colors[property] = value; }

    bool HasFloat(const std::string& property) const { return _floats.count(property) != 0; }
    // The value of a property; 0 when the material does not have it.
    float GetFloat(const std::string& property) const;
    void SetFloat(const std::string& property, float value) { _floats[property] = value; }

    const std::map<std::string, Color>& colors() const { return _colors; }
    const std::map<std::string, float>& floats() const { return _floats; }

  private:
    std::map<std::string, Color> _colors;
    std::map<std::string, float> _floats;
};

}  // namespace engine
