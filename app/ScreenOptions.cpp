/*
 * Applies the command line's screen size, orientation and safe area to the engine's Screen. The
 * order matters: an explicit orientation overrides the one derived from the size, and the safe
 * area is judged against the size set just before. Only the safe area can fail, and by then the
 * new size and orientation are already in place.
 */
#include "app/ScreenOptions.h"

#include <cstdio>

#include "engine/ui/Screen.h"

namespace app {
namespace {

// %g drops trailing zeros, so 720.0 reads as 720 in the message where std::to_string would give
// 720.000000.
std::string Number(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    return buffer;
}

}  // namespace

bool ApplyScreenOptions(const Options& options, std::string& error) {
    if (options.screen) {
        engine::Screen::SetSize(options.screen->width, options.screen->height);
        // A screen wider than tall is a phone turned sideways unless --orientation says else.
        engine::Screen::orientation = options.screen->width > options.screen->height
                                          ? engine::ScreenOrientation::LandscapeLeft
                                          : engine::ScreenOrientation::Portrait;
    }
    if (options.orientation == "portrait")
        engine::Screen::orientation = engine::ScreenOrientation::Portrait;
    else if (options.orientation == "landscape")
        engine::Screen::orientation = engine::ScreenOrientation::LandscapeLeft;
    if (options.safeArea) {
        const Options::SafeArea& a = *options.safeArea;
        if (!engine::Screen::SetSafeArea({a.x, a.y, a.width, a.height})) {
            error = "--safe-area " + Number(a.x) + "," + Number(a.y) + "," + Number(a.width) + "," +
                    Number(a.height) + " does not lie within the " +
                    std::to_string(engine::Screen::width) + "x" +
                    std::to_string(engine::Screen::height) + " screen";
            return false;
        }
    }
    return true;
}

}  // namespace app
