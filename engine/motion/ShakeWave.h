#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

namespace engine {

// The offsets of a shake: a zigzag from rest through `vibrato` random points per second
// and back to rest at the end. Each point lies at `strength` (per axis) from rest, in a
// direction that turns from the opposite of the previous one by at most `randomness`
// degrees; with fade-out the points shrink towards the end. The same seed gives the same
// shake. It is plain data so that an animation can carry it without allocating.
struct ShakeWave {
    glm::vec3 strength{1.0f};
    float duration = 1.0f;
    int vibrato = 10;
    float randomness = 90.0f;  // degrees, 0 to 180
    bool fadeOut = true;
    uint32_t seed = 1;

    // The offset at time t in [0, duration]; zero at both ends.
    glm::vec3 At(float t);

    int pointCount() const;  // segments of the zigzag, at least 1

  private:
    // The walk is built one point at a time; this caches where it stands.
    int _point = -1;  // index of _from; -1 before the first use
    glm::vec3 _from{0.0f}, _to{0.0f}, _direction{0.0f};
    void Reset();
    void Next();
};

}  // namespace engine
