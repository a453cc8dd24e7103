#pragma once

#include <glm/vec2.hpp>

#include "engine/ui/Rect.h"

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// The screen the interface is laid out on, in pixels, and the display settings the game
// asks for. The host sets the size (the window's picture, or headless the --screen size,
// 720 x 1280 by default), the safe area and the orientation (the command line can set both,
// to try the fitting); the game sets the resolution, vertical sync and frame rate, which the
// window host honours.
class Screen {
  public:
    static inline int width = 720;
    static inline int height = 1280;

    static glm::vec2 size() { return {static_cast<float>(width), static_cast<float>(height)}; }
    // Sizes below one pixel are refused, so the interface never divides by zero. A safe
    // area that was set keeps its place in proportion.
    static bool SetSize(int w, int h);

    // The part of the screen fully visible (no notch or rounded corner over it), pixels
    // from the bottom left; the whole screen unless one was set.
    static Rect safeArea();
    // False, with nothing changed, unless the area lies within the screen and is not empty.
    static bool SetSafeArea(Rect area);
    static void ResetSafeArea();

    static inline ScreenOrientation orientation = ScreenOrientation::Portrait;
    // Orientation changes are reported only on phones.
    static inline bool isMobilePlatform = false;

    // What the game asked for: 0 or 1 frames of vertical sync, frames a second.
    static inline int vSyncCount = 1;
    static inline int targetFrameRate = -1;
    static inline bool fullScreen = false;
    static inline int refreshRate = 60;
    // The size the game renders at, which the host keeps to the shape of its screen: a
    // window host draws its picture with the short side of the asked size as its own short
    // side (720 x 1280 asked gives 720 wide in a portrait window, 720 tall in a landscape
    // one); the headless screen keeps the size it was given. Caps frames at
    // `targetFrameRate` (0 or less: uncapped) and syncs when `vSyncCount` > 0. Asking for a
    // resolution does not resize the screen itself: the host does, from its window.
    static bool SetResolution(int w, int h, bool fullscreen, int refreshRateHz);
    static inline int resolutionWidth = 720;
    static inline int resolutionHeight = 1280;
    static int resolutionShortSide() {
        return resolutionWidth < resolutionHeight ? resolutionWidth : resolutionHeight;
    }

    // Back to a 720 x 1280 portrait screen with nothing asked (tests use this).
    static void Reset();

  private:
    static inline bool _hasSafeArea = false;
    static inline Rect _safeArea{};
};

}  // namespace engine
