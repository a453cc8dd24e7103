#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Schema.h"

namespace game {

// Plays the coin's "CoinAnimation" loop (one turn about its vertical axis every
// `CycleSeconds`) from a random point of its cycle, so that coins side by side do not turn in
// step.
class CoinAnimationController : public engine::Behaviour {
  public:
    static constexpr const char* StateName = "CoinAnimation";
    static constexpr float CycleSeconds = 2.0f;

    void Start() override;
    void Update() override;

    // Where in its cycle the loop is, 0 to 1.
    float normalizedTime() const { return _normalizedTime; }

    static void Describe(engine::SchemaBuilder<CoinAnimationController>&) {}

  private:
    void Apply();
    float _normalizedTime = 0.0f;
    glm::quat _rest{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace game
