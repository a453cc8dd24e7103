#pragma once

#include <functional>
#include <string>
#include <vector>

// The shop's pictures as layers of shapes, for the painter in main.cpp: every hat and skin
// of the catalogue, and the pictures of a locked and a rewarded item.
namespace shopart {

// A signed distance in picture coordinates (-1..1, y up): negative inside.
using Shape = std::function<float(float, float)>;

struct Layer {
    Shape shape;
    float r, g, b, a;
    float outline = 0.0f;  // above 0: drawn with the interface's outline of this width
};

struct Picture {
    std::string name;           // relative to the output folder, without ".png": "Shop/Hat0"
    int size;                   // pixels, square
    std::vector<Layer> layers;  // back to front
};

std::vector<Picture> Pictures();

}  // namespace shopart
