#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// The tap-tap hint: a finger tapping twice a second with a flash, over a pulsing caption.
class TapTapController : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Image> fingerImg;
    engine::Ref<engine::Image> fingerFxImg;

    static void Describe(engine::SchemaBuilder<TapTapController>& s);

    void Start() override;
};

}  // namespace game
