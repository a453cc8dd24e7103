/*
 * Looks properties up by exact name without ever adding an entry, so reading a missing property
 * leaves the material unchanged.
 */
#include "engine/assets/Material.h"

namespace engine {

Color Material::GetColor(const std::string& property) const {
    auto it = _colors.find(property);
    return it == _colors.end() ? Color::White() : it->second;
}

float Material::GetFloat(const std::string& property) const {
    auto it = _floats.find(property);
    return it == _floats.end() ? 0.0f : it->second;
}

}  // namespace engine
