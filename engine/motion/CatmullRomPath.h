#pragma once

#include <glm/vec3.hpp>
#include <span>
#include <vector>

namespace engine {

// A Catmull-Rom curve through a start point and a list of points, walked by distance so
// that a position at fraction f lies f of the way along the curve. Lengths are measured on
// `subdivisions` pieces per segment, and inside a piece the curve's speed at both ends
// corrects the pace; the curve passes exactly through every point. When the last point is
// the start, the curve closes smoothly on itself.
class CatmullRomPath {
  public:
    // Rebuilds the curve, keeping the buffers of an earlier build. subdivisions below 1
    // count as 1. With no points the path stays at start.
    void Build(glm::vec3 start, std::span<const glm::vec3> points, int subdivisions);

    // The point at fraction f (clamped to [0, 1]) of the curve's length.
    glm::vec3 At(float f) const;
    float length() const { return _lengths.empty() ? 0.0f : _lengths.back(); }
    // The control points: the start followed by the given points.
    const std::vector<glm::vec3>& points() const { return _points; }

  private:
    // The four control points of a segment, ends handled.
    void Controls(int segment, glm::vec3 (&p)[4]) const;
    glm::vec3 Segment(int segment, float u) const;
    float Speed(int segment, float u) const;  // |dP/du|

    std::vector<glm::vec3> _points;
    std::vector<float> _lengths;  // cumulative length at each subdivision, from 0
    std::vector<float> _speeds;   // |dP/du| at each subdivision point, within its segment
    int _subdivisions = 1;
    bool _closed = false;
};

}  // namespace engine
