#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Schema.h"

namespace game {

// Fits its own rectangle to the part of the screen's safe area its parent covers, through the
// anchors alone, from its first frame and on every frame after (a turned phone or a resized
// window moves it at once). A screen section whose backdrop must cover the whole screen (a
// dimmer, the shop's backdrop) stays full size and puts its contents under one of these.
class SafeAreaFit : public engine::Behaviour {
  public:
    static void Describe(engine::SchemaBuilder<SafeAreaFit>&) {}

    void OnEnable() override;
    void LateUpdate() override;

  private:
    void Fit();
};

}  // namespace game
