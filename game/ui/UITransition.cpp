/*
 * Covers the screen with scaled-up images, runs a callback while it is hidden, then shrinks them
 * and destroys the overlay. Awake collects the images and texts, and TransitionStart animates them
 * in. The first image to finish runs the callback and calls TransitionDone, which schedules the
 * way out. Two flags, _covered and isCalledOnce, keep each of these steps to a single run.
 */
#include "game/ui/UITransition.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/motion/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTween.h"

namespace game {

void UITransition::Describe(engine::SchemaBuilder<UITransition>& s) {
    s.Field<&UITransition::headerText>("headerText");
    s.Field<&UITransition::middleText>("middleText");
}

// TransitionStart and TransitionDone work on these lists, so Awake must run before them.
void UITransition::Awake() {
    uiImages.clear();
    uiTexts.clear();
    for (engine::Image* image : gameObject().GetComponentsInChildren<engine::Image>())
        uiImages.emplace_back(image);
    for (engine::Text* text : gameObject().GetComponentsInChildren<engine::Text>())
        uiTexts.emplace_back(text);
}

void UITransition::TransitionStart(engine::Transform& canvas, float duration,
                                   std::function<void()> callAfter,
                                   std::optional<std::string> setHeaderText,
                                   std::optional<std::string> setMiddleText) {
    if (transform().parent() != &canvas) transform().SetParent(&canvas, false);
    // A tenth of the duration goes to each animation and five tenths to the hold: a duration of 4
    // gives 0.4 and 2.0 seconds.
    const float transDur = duration / 10.0f;
    const float transDelay = transDur * 5.0f;
    if (engine::Text* h = headerText.get()) h->text = setHeaderText.value_or("LEVEL COMPLETED");
    if (engine::Text* m = middleText.get())
        m->text = setMiddleText.value_or("Traveling to Next Island...");
    engine::Ref<UITransition> self(this);
    // Shared so that the completion callbacks of all the images refer to one function instead of
    // each holding its own copy.
    auto action = std::make_shared<std::function<void()>>(std::move(callAfter));
    // The covered step hangs on an image's completion, so the overlay needs at least one live
    // Image.
    for (const auto& ref : uiImages)
        if (engine::Image* image = ref.get())
            engine::Tween::Scale(image->transform(), glm::vec3(2.0f, 1.2f, 2.0f), transDur)
                .From(glm::vec3(0.0f))
                .OnComplete([self, action, transDur, transDelay] {
                    UITransition* t = self.get();
                    // The first image to cover starts the covered step; the rest do nothing.
                    if (!t || t->_covered) return;
                    // Set before the action runs, so that nothing the action sets off can enter
                    // this step again.
                    t->_covered = true;
                    if (*action) (*action)();
                    // Tested again because the action may have destroyed the overlay, for instance
                    // by changing the scene.
                    if (self) self->TransitionDone(transDur, transDelay);
                });
    for (const auto& ref : uiTexts)
        if (engine::Text* text = ref.get()) engine::UiTween::Fade(*text, 1.0f, transDur).From(0.0f);
}

void UITransition::TransitionDone(float transDur, float transDelay) {
    // A second call would start the closing tweens and the destruction again.
    if (isCalledOnce) return;
    for (const auto& ref : uiImages)
        if (engine::Image* image = ref.get())
            engine::Tween::Scale(image->transform(), 0.0f, transDur).SetDelay(transDelay);
    for (const auto& ref : uiTexts)
        if (engine::Text* text = ref.get())
            engine::UiTween::Fade(*text, 0.0f, transDur).SetDelay(transDelay);
    // Destruction waits for the hold and the shrink plus a margin of 0.1, so the last tweens can
    // finish: 0.4 + 2.0 + 0.1 = 2.5 seconds for a duration of 4.
    if (engine::Scene* scene = gameObject().scene())
        scene->Destroy(&gameObject(), transDur + transDelay + 0.1f);
    isCalledOnce = true;
}

RAILLEAP_COMPONENT(UITransition);

}  // namespace game
