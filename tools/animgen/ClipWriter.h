#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

// Keyframed clips for the jointed figure, written as one .glb holding only animations.
// Times are seconds; rotations are given as Euler angles in degrees (x, then y, then z).
struct Track {
    std::string node;
    enum Path { Translation, Rotation, Scale } path = Rotation;
    bool step = false;
    std::vector<float> times;
    std::vector<glm::vec3> values;  // translation, scale, or Euler degrees
};

struct Event {
    float time;
    std::string function;
    int intParameter;
};

struct Clip {
    std::string name;
    std::vector<Track> tracks;
    std::vector<Event> events;

    // Adds a track of evenly spaced keys over duration, looping back to the first value
    // when loop is set.
    Track& Keys(const std::string& node, Track::Path path, float duration,
                std::vector<glm::vec3> values, bool loop);
};

// Writes the clips with one node per figure joint (named as the figure's) at its rest place.
// Returns false with a message in error when the file cannot be written.
bool WriteClips(const std::string& file, const std::vector<Clip>& clips, std::string& error);
