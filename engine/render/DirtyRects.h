#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

// The parts of a picture drawn over, as a few rectangles of whole pixels, so that only
// those need its background put back. Past a few rectangles they join into one; a part
// whose place is not known makes it the whole picture.
class DirtyRects {
  public:
    struct Rect {
        int x0, y0, x1, y1;  // pixels [x0, x1) x [y0, y1), from the bottom left
    };

    // Nothing drawn over a picture of `size` pixels.
    void Clear(glm::ivec2 size);
    // What lies between min and max (pixels, from the bottom left), and the pixels it
    // touches at its edges.
    void Add(glm::vec2 min, glm::vec2 max);
    // A sphere of the world as `viewProj` puts it on the picture.
    void AddSphere(const glm::mat4& viewProj, glm::vec3 centre, float radius);
    void Add(const DirtyRects& other);
    void AddWhole() { _whole = true; }

    glm::ivec2 size() const { return _size; }
    bool whole() const { return _whole; }
    bool empty() const { return !_whole && _rects.empty(); }
    const std::vector<Rect>& rects() const { return _rects; }
    // How many pixels the rectangles cover (the whole picture's when whole).
    long long pixels() const;

  private:
    void Insert(Rect r);

    glm::ivec2 _size{0};
    bool _whole = false;
    std::vector<Rect> _rects;
};

}  // namespace engine
