#pragma once

#include <string>

#include "app/Options.h"

namespace app {

// Gives the screen the safe area and orientation of the command line, once its size is
// known. False, with a message naming the option, when the area does not fit the screen.
bool ApplyScreenOptions(const Options& options, std::string& error);

}  // namespace app
