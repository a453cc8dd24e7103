/*
 * Keeps each canvas's "SafeArea" child anchored to the part of the screen that is free to use, and
 * tells listeners when the resolution or orientation changes. Instances register themselves in a
 * shared list in Awake and leave it in OnDestroy. In Update the first live one compares the screen
 * with the shared last values, so each change is handled once, not once per canvas. A new safe
 * area is applied to every live instance, while the other changes go to the listeners.
 */
#include "game/ui/UISafeArea.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UiFind.h"

namespace game {

void UISafeArea::ResetShared() {
    helpers.clear();
    OnResolutionOrOrientationChanged.clear();
    // Makes the next Awake take fresh readings in place of the defaults set below.
    screenChangeVarsInitialized = false;
    lastOrientation = engine::ScreenOrientation::LandscapeLeft;
    lastResolution = glm::vec2(0.0f);
    lastSafeArea = {};
}

void UISafeArea::Awake() {
    engine::Ref<UISafeArea> self(this);
    // Registers once only, even if Awake runs again for the same instance.
    if (std::find(helpers.begin(), helpers.end(), self) == helpers.end()) helpers.push_back(self);
    canvas = gameObject().GetComponent<engine::Canvas>();
    rectTransform = gameObject().GetComponent<engine::RectTransform>();
    // Only a direct child: a section named so deeper down is not the canvas's safe area.
    for (const auto& child : gameObject().children())
        if (child->name == "SafeArea") {
            safeAreaTransform = child->GetComponent<engine::RectTransform>();
            break;
        }
    // Only the first instance records the screen; a later one overwriting these values could hide
    // a change that Update has not yet handled.
    if (!screenChangeVarsInitialized) {
        lastOrientation = engine::Screen::orientation;
        lastResolution = engine::Screen::size();
        lastSafeArea = engine::Screen::safeArea();
        screenChangeVarsInitialized = true;
    }
    ApplySafeArea();
}

void UISafeArea::ApplySafeArea() {
    engine::RectTransform* area = safeAreaTransform.get();
    engine::Canvas* c = canvas.get();
    if (!area) return;
    engine::Rect s = engine::Screen::safeArea();
    engine::Rect p =
        c ? c->pixelRect() : engine::Rect{0, 0, engine::Screen::size().x, engine::Screen::size().y};
    // Guards the divisions below; written as a negated test, it turns away NaN as well as zero.
    if (!(p.width > 0.0f) || !(p.height > 0.0f)) return;
    // Anchors are fractions of the canvas: in a height of 2000, a safe area from y 100 with height
    // 1800 gives 0.05 and 0.95.
    area->anchorMin = {s.x / p.width, s.y / p.height};
    area->anchorMax = {(s.x + s.width) / p.width, (s.y + s.height) / p.height};
}

void UISafeArea::Update() {
    // Only the first live instance watches the screen.
    auto first = std::find_if(helpers.begin(), helpers.end(), [](const engine::Ref<UISafeArea>& h) {
        return static_cast<bool>(h);
    });
    // When the first instance is destroyed, the next live one takes over the watch.
    if (first == helpers.end() || first->get() != this) return;
    if (engine::Screen::isMobilePlatform && engine::Screen::orientation != lastOrientation)
        OrientationChanged();
    if (engine::Screen::safeArea() != lastSafeArea) SafeAreaChanged();
    glm::vec2 size = engine::Screen::size();
    if (size.x != lastResolution.x || size.y != lastResolution.y) ResolutionChanged();
}

void UISafeArea::OnDestroy() {
    engine::Ref<UISafeArea> self(this);
    // Also sweeps out references whose instances are already gone.
    std::erase_if(helpers, [&](const engine::Ref<UISafeArea>& h) { return h == self || !h; });
}

void UISafeArea::Raise() {
    // Copied: a listener may add or remove listeners.
    auto listeners = OnResolutionOrOrientationChanged;
    for (const auto& listener : listeners)
        if (listener) listener();
}

void UISafeArea::OrientationChanged() {
    lastOrientation = engine::Screen::orientation;
    // The size is recorded here too, so a rotation that swaps width and height does not raise the
    // event a second time from the resolution check in Update.
    lastResolution = engine::Screen::size();
    Raise();
}

void UISafeArea::ResolutionChanged() {
    lastResolution = engine::Screen::size();
    Raise();
}

void UISafeArea::SafeAreaChanged() {
    lastSafeArea = engine::Screen::safeArea();
    auto instances = helpers;
    for (const auto& h : instances)
        if (UISafeArea* instance = h.get()) instance->ApplySafeArea();
}

RAILLEAP_COMPONENT(UISafeArea);

}  // namespace game
