#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace game {

// Searches of a transform's descendants, and numbers written for display.
class TransformExtensions {
  public:
    // Descendants of parent (never parent itself), depth first in child order: each child is
    // tested, then its own subtree is searched before the next child. Inactive objects count.
    // Tags and names match only when exactly equal. The pointers are valid during the caller's
    // frame; keep engine::Ref for longer.
    static std::vector<engine::GameObject*> FindObjectsWithTag(const engine::Transform& parent,
                                                               std::string_view tag);
    static std::vector<engine::GameObject*> FindObjectsWithName(const engine::Transform& parent,
                                                                std::string_view name);
    // The first match in that order, or nullptr.
    static engine::GameObject* FindObjectWithTag(const engine::Transform& parent,
                                                 std::string_view tag);
    static engine::GameObject* FindObjectWithName(const engine::Transform& parent,
                                                  std::string_view name);

    // True when value has no fractional part (false for NaN and infinities).
    static bool IsInt(float value);
    // A whole value in plain decimal ("1234"); otherwise grouped by thousands with "," and
    // rounded to decimalCount digits after "." ("1,234.5"), whatever the machine's locale.
    static std::string FormattedText(float value, int decimalCount);
};

}  // namespace game
