#pragma once

#include <deque>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/store/KeyValueStore.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// A short notice over the game when the player's progress cannot be saved or was found
// damaged: each one the store gives is shown for `showSeconds`, fading out at the end,
// one after another, drawn over every other part of the canvas.
class StoreNoticeController : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Image> background;
    float showSeconds = 4.0f;

    static void Describe(engine::SchemaBuilder<StoreNoticeController>& s);
    // The words the player reads for a notice.
    static std::string_view Message(engine::StoreNotice notice);

    void Update() override;

    bool showing() const { return _left > 0.0f; }

  private:
    void SetAlpha(float alpha);

    std::deque<engine::StoreNotice> _queue;
    float _left = 0.0f;
    float _textAlpha = -1.0f, _backgroundAlpha = -1.0f;  // as designed, read on first use
};

}  // namespace game
