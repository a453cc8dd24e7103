#pragma once

#include <vector>

#include "ShopArt.h"

// The page's icon for a phone's home screen, as layers of shapes: a queue's leap from a
// safe wagon to the next over the rails, on the sky's blue, in a rounded square that the
// home screen may crop to a circle (everything that matters lies inside the middle 80 %).
namespace uiart {

std::vector<shopart::Layer> AppIcon();

}  // namespace uiart
