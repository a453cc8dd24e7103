#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The flags beside the characters' names: made-up national flags of stripes, crosses and
// discs, none copied from a real country's.
namespace uiart {

struct FlagPicture {
    std::string name;  // "flag1" is written as flag1.png
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // top row first
};

std::vector<FlagPicture> Flags();

}  // namespace uiart
