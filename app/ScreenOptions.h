#pragma once

#include <string>

#include "app/Options.h"

namespace app {

// Gives the screen the size (--screen), safe area and orientation of the command line; the
// safe area is in the pixels of that screen. False, with a message naming the option, when
// the area does not fit the screen.
bool ApplyScreenOptions(const Options& options, std::string& error);

}  // namespace app
