#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string>

#include "app/FrameDriver.h"
#include "app/Options.h"

namespace app {

// Plays the game scene with no window as the options say (--seconds, --frames, --seed,
// --data-dir, --script, --trace) and returns the process's exit status: 0 after the run,
// 2 for bad input (a script or a trace file), 1 when the game scene cannot be loaded.
// Messages go to stderr.
// A driver, when given, runs the frames instead (the window, a screenshot).
int RunHeadless(const Options& options, FrameDriver* driver = nullptr);

// The centre, in screen pixels, of the UI object at a "/"-separated path of names under
// the canvas (the UI manager's object); nullopt when there is none at the moment.
std::optional<glm::vec2> LocateUiObject(const std::string& path);

}  // namespace app
