#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationEvent.h"

namespace engine {

// One animation of a glTF file: keyframed translation, rotation and scale of named nodes,
// plus the calls it makes at its times.
struct AnimationClip {
    enum class Path { Translation, Rotation, Scale };
    enum class Interpolation { Linear, Step };

    struct Channel {
        std::string target;  // the node's name
        Path path = Path::Translation;
        Interpolation interpolation = Interpolation::Linear;
        std::vector<float> times;       // ascending, seconds
        std::vector<glm::vec4> values;  // xyz, or a rotation as (x, y, z, w)
        // A rotation channel's turn between each key and the next, worked out once so
        // that sampling needs no inverse cosine; empty until Prepare.
        struct Arc {
            glm::vec4 to{0.0f};  // the next key, negated when that is the shorter way
            float angle = 0.0f;
            float sinAngle = 0.0f;
            bool straight = true;  // too close for a spherical blend: blended linearly
        };
        std::vector<Arc> arcs;
        void Prepare();
    };

    std::string name;
    float duration = 0.0f;  // the last key time of any channel
    std::vector<Channel> channels;
    std::vector<AnimationEvent> events;  // by time

    // The channel's value at time t, held at the first and last keys. Rotations are
    // normalised spherical blends, the same to the bit with or without Prepare.
    static glm::vec4 Sample(const Channel& channel, float t);
    // The same, starting the key search at `hint`, the key after t at the last call, which
    // it updates: a clip played forward finds its keys at once.
    static glm::vec4 Sample(const Channel& channel, float t, size_t& hint);
};

// The animations of one .glb resource, keyed by animation name.
struct ClipFile {
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    const AnimationClip* Find(const std::string& name) const;

    // Reads resource path (without its ".glb"). Animation events are kept in an animation's
    // extras as {"events": [{"time": s, "function": name, "intParameter": n}]}. Throws
    // LoadError when the file is missing or malformed; loaded files are cached.
    static std::shared_ptr<const ClipFile> Load(const std::string& path);
};

}  // namespace engine
