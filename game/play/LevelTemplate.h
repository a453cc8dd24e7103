#pragma once

#include <string>

#include "engine/core/GameObject.h"

namespace game {

// Checks a level template before it is placed: a level without people, without a train or
// with a train that has no wagon (or names a template that does not load) could only be lost
// at once or never end.
class LevelTemplate {
  public:
    // "" for a level that can be played; otherwise what is wrong with it.
    static std::string Fault(const engine::GameObject& level);
};

}  // namespace game
