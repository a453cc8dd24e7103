#pragma once

#include <string_view>

#include "engine/core/GameObject.h"
#include "game/data/TransformExtensions.h"

namespace game {

// The first object of that exact name under parent (depth first, inactive ones included);
// nullptr for none.
inline engine::GameObject* FindUiObject(const engine::GameObject& parent, std::string_view name) {
    return TransformExtensions::FindObjectWithName(parent.transform(), name);
}

// Its component of type T, or nullptr.
template <class T>
T* FindUi(const engine::GameObject* parent, std::string_view name) {
    if (!parent) return nullptr;
    engine::GameObject* o = FindUiObject(*parent, name);
    return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace game
