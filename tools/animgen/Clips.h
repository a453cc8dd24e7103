#pragma once

#include <vector>

#include "ClipWriter.h"

// The clips of the people and the rivals, by the names their controller uses.
std::vector<Clip> CharacterClips();
