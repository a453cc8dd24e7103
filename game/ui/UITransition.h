#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The transition overlay: covers the screen with a caption, runs an action while covered,
// and uncovers it again before it is destroyed.
class UITransition : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::Image>> uiImages;
    std::vector<engine::Ref<engine::Text>> uiTexts;
    bool isCalledOnce = false;
    engine::Ref<engine::Text> headerText;
    engine::Ref<engine::Text> middleText;

    static void Describe(engine::SchemaBuilder<UITransition>& s);

    // Covers in duration / 10 s, stays covered for half the duration, uncovers in
    // duration / 10 s; callAfter runs once, when the first image has covered.
    void TransitionStart(engine::Transform& canvas, float duration, std::function<void()> callAfter,
                         std::optional<std::string> setHeaderText = std::nullopt,
                         std::optional<std::string> setMiddleText = std::nullopt);

    void Awake() override;

  private:
    void TransitionDone(float transDur, float transDelay);
    bool _covered = false;
};

}  // namespace game
