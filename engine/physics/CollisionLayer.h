#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Schema.h"

namespace engine {

// What a collider is, for choosing what it meets: a pair of colliders is tested for contact
// only when each one's layer is among those the other collides with.
enum class CollisionLayer : int {
    Default = 0,
    Ground,     // what stands still and holds things up
    Vehicle,    // what runs along a way and carries things
    Character,  // people and animals
    Pickup,     // what is taken by touching it
    Sensor,     // a zone that notices who enters it
    Debris,     // pieces of something broken
    Blade,      // what cuts
};
constexpr int CollisionLayerCount = 8;

// The layers as bits, for masks.
constexpr int LayerBit(CollisionLayer layer) {
    return 1 << static_cast<int>(layer);
}
constexpr int AllLayers = (1 << CollisionLayerCount) - 1;

std::vector<CollisionLayer> EveryCollisionLayer();

}  // namespace engine

template <>
struct engine::EnumNames<engine::CollisionLayer> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Default", 0}, {"Ground", 1}, {"Vehicle", 2}, {"Character", 3},
                {"Pickup", 4},  {"Sensor", 5}, {"Debris", 6},  {"Blade", 7}};
    }
};
