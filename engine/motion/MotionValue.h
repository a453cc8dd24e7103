#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"

namespace engine {

// How a value type is carried through an animation: every animated value travels as a
// vec4. A float is spread over all four lanes, so a float start value given to a vector
// animation means that value on every axis.
template <class V>
struct MotionValue;

template <>
struct MotionValue<float> {
    static glm::vec4 Pack(float v) { return glm::vec4(v); }
    static float Unpack(const glm::vec4& v) { return v.x; }
};
template <>
struct MotionValue<glm::vec2> {
    static glm::vec4 Pack(glm::vec2 v) { return {v, 0.0f, 0.0f}; }
    static glm::vec2 Unpack(const glm::vec4& v) { return {v.x, v.y}; }
};
template <>
struct MotionValue<glm::vec3> {
    static glm::vec4 Pack(glm::vec3 v) { return {v, 0.0f}; }
    static glm::vec3 Unpack(const glm::vec4& v) { return {v.x, v.y, v.z}; }
};
template <>
struct MotionValue<glm::vec4> {
    static glm::vec4 Pack(glm::vec4 v) { return v; }
    static glm::vec4 Unpack(const glm::vec4& v) { return v; }
};
template <>
struct MotionValue<Color> {
    static glm::vec4 Pack(Color c) { return {c.r, c.g, c.b, c.a}; }
    static Color Unpack(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
};
// Rotations are carried as (x, y, z, w) and turn the shortest way.
template <>
struct MotionValue<glm::quat> {
    static glm::vec4 Pack(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
    static glm::quat Unpack(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
};

}  // namespace engine
