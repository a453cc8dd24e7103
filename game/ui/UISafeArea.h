#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Screen.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace game {

// Fits its canvas's child "SafeArea" to the screen's safe area, and again whenever that
// changes. Every canvas may carry one; the first one alive watches the screen for all.
class UISafeArea : public engine::Behaviour {
  public:
    static inline std::vector<engine::Ref<UISafeArea>> helpers;
    // Raised when the screen's resolution or orientation changes.
    static inline std::vector<std::function<void()>> OnResolutionOrOrientationChanged;
    static inline bool screenChangeVarsInitialized = false;
    static inline engine::ScreenOrientation lastOrientation =
        engine::ScreenOrientation::LandscapeLeft;
    static inline glm::vec2 lastResolution{0.0f};
    static inline engine::Rect lastSafeArea{};

    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::RectTransform> safeAreaTransform;

    // Forgets every instance and remembered value (a new game scene, or a test).
    static void ResetShared();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void ApplySafeArea();
    static void OrientationChanged();
    static void ResolutionChanged();
    static void SafeAreaChanged();
    static void Raise();
};

}  // namespace game
