#include "engine/motion/ShakeWave.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtx/rotate_vector.hpp>

namespace engine {
namespace {

// A stateless hash, so the k-th point depends only on the seed and k.
uint32_t Mix(uint32_t a, uint32_t b) {
    uint64_t x = (static_cast<uint64_t>(a) << 32 | b) + 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>(x ^ (x >> 31));
}

float Unit(uint32_t bits) {
    return static_cast<float>(bits >> 8) / static_cast<float>(1u << 24);
}

glm::vec3 RandomDirection(uint32_t seed, uint32_t k) {
    const float z = 2.0f * Unit(Mix(seed, 3 * k)) - 1.0f;
    const float angle = glm::two_pi<float>() * Unit(Mix(seed, 3 * k + 1));
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

}  // namespace

int ShakeWave::pointCount() const {
    return std::max(1, static_cast<int>(std::lround(duration * static_cast<float>(vibrato))));
}

void ShakeWave::Reset() {
    _point = 0;
    _from = glm::vec3(0.0f);
    _direction = glm::vec3(0.0f);
    _to = _from;
    Next();
}

// Moves the cached segment one point on: _to becomes _from, and a new _to is drawn.
void ShakeWave::Next() {
    const int n = pointCount();
    const int k = _point + 1;  // index of the new _to
    if (k >= n) {
        _to = glm::vec3(0.0f);
        return;
    }
    const uint32_t key = static_cast<uint32_t>(k);
    glm::vec3 d = RandomDirection(seed, key);
    if (_direction != glm::vec3(0.0f)) {
        // Turn away from the last direction, by no more than `randomness` from straight back.
        const glm::vec3 back = -_direction;
        const float limit = glm::radians(std::clamp(randomness, 0.0f, 180.0f));
        const float angle = std::acos(std::clamp(glm::dot(back, d), -1.0f, 1.0f));
        if (angle > limit) {
            glm::vec3 axis = glm::cross(back, d);
            if (glm::dot(axis, axis) < 1e-12f) axis = glm::cross(back, glm::vec3(0, 1, 0.3f));
            d = glm::rotate(back, limit * Unit(Mix(seed, 3 * key + 2)), glm::normalize(axis));
        }
    }
    _direction = d;
    const float fade = fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(n) : 1.0f;
    _to = d * strength * fade;
}

glm::vec3 ShakeWave::At(float t) {
    if (!(t > 0.0f) || t >= duration || duration <= 0.0f) return glm::vec3(0.0f);
    const int n = pointCount();
    const float step = duration / static_cast<float>(n);
    const int point = std::min(n - 1, static_cast<int>(t / step));
    if (_point < 0 || point < _point) Reset();
    while (_point < point) {
        _from = _to;
        ++_point;
        Next();
    }
    const float u = std::clamp(t / step - static_cast<float>(point), 0.0f, 1.0f);
    return _from + (_to - _from) * u;
}

}  // namespace engine
