#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"

namespace engine {
class Transform;
}

namespace game {

// Closes and opens a character's eyes (0.4 s a blink): first 1 s after it starts, then
// every 1 to 4 whole seconds, for as long as the character exists.
class EyeBlink : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> eye1;
    engine::Ref<engine::Transform> eye2;

    void Blink();
    void Start() override;

    static void Describe(engine::SchemaBuilder<EyeBlink>& s);
};

}  // namespace game
