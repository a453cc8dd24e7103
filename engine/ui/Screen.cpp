/*
 * Keeps the screen's size, safe area and requested display settings in static state shared by the
 * whole program. Setters refuse bad values before changing anything, and SetSize rescales a stored
 * safe area to match the new size.
 */
#include "engine/ui/Screen.h"

namespace engine {

bool Screen::SetSize(int w, int h) {
    if (w < 1 || h < 1) return false;
    if (_hasSafeArea) {
        // Must be worked out before width and height are overwritten: going from 720 to 1440 wide
        // doubles the area's x and width.
        float sx = static_cast<float>(w) / static_cast<float>(width);
        float sy = static_cast<float>(h) / static_cast<float>(height);
        _safeArea = {_safeArea.x * sx, _safeArea.y * sy, _safeArea.width * sx,
                     _safeArea.height * sy};
    }
    width = w;
    height = h;
    return true;
}

Rect Screen::safeArea() {
    if (_hasSafeArea) return _safeArea;
    return {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
}

bool Screen::SetSafeArea(Rect area) {
    // Written as negated comparisons so that a NaN width or height is refused too.
    if (!(area.width > 0.0f) || !(area.height > 0.0f) || area.x < 0.0f || area.y < 0.0f ||
        area.x + area.width > static_cast<float>(width) ||
        area.y + area.height > static_cast<float>(height))
        return false;
    _safeArea = area;
    _hasSafeArea = true;
    return true;
}

void Screen::ResetSafeArea() {
    _hasSafeArea = false;
}

bool Screen::SetResolution(int w, int h, bool fullscreen, int refreshRateHz) {
    if (w < 1 || h < 1) return false;
    resolutionWidth = w;
    resolutionHeight = h;
    fullScreen = fullscreen;
    // Zero or less keeps the rate asked for before.
    if (refreshRateHz > 0) refreshRate = refreshRateHz;
    return true;
}

void Screen::Reset() {
    width = 720;
    height = 1280;
    resolutionWidth = 720;
    resolutionHeight = 1280;
    _hasSafeArea = false;
    orientation = ScreenOrientation::Portrait;
    isMobilePlatform = false;
    vSyncCount = 1;
    targetFrameRate = -1;
    fullScreen = false;
    refreshRate = 60;
}

}  // namespace engine
