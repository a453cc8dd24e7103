/*
 * Tests each child before descending into it, never the parent itself, and stops at the first
 * match.
 */
#include "game/ui/UiFind.h"

namespace game {

engine::GameObject* FindUiObject(const engine::GameObject& parent, std::string_view name) {
    for (const auto& child : parent.children()) {
        if (child->name == name) return child.get();
        if (auto* found = FindUiObject(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace game
