/*
 * Forwards transform, name and tag to the owning game object, so the component must be attached
 * before they are called.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return _gameObject->transform();
}
const std::string& Component::name() const {
    return _gameObject->name;
}
const std::string& Component::tag() const {
    return _gameObject->tag;
}

}  // namespace engine
