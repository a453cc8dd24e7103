#pragma once

#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/DirtyRects.h"

namespace engine {

// A picture, with its depth, of the solid parts of the world that have not changed for a
// while (the island, the sea, the track) seen by a camera that has not moved either. A
// frame starts from it and draws only what moves, instead of drawing the whole world
// again. Needs a current GLES 3 context.
class StillLayer {
  public:
    // Frames a part and the view must stay the same before the part goes into the picture:
    // long enough that what only pauses is not drawn into it and out again.
    static constexpr uint32_t kSettleFrames = 8;
    using Signature = std::vector<float>;  // what else the picture depends on: view, light

    StillLayer() = default;
    ~StillLayer();
    StillLayer(const StillLayer&) = delete;
    StillLayer& operator=(const StillLayer&) = delete;

    // Starts a frame of the given picture size and view.
    void BeginFrame(glm::ivec2 size, const Signature& view);
    // A solid part to be drawn this frame, with its placing and its look (16 floats); true
    // when it belongs in the picture.
    bool Settled(ObjectId renderer, uint32_t part, const glm::mat4& model,
                 const std::array<float, 16>& look);

    enum class Use {
        None,     // draw the whole world
        Reuse,    // copy the picture, then draw what is not in it
        Rebuild,  // draw the settled parts into the picture first
    };
    // After every part of the frame: what to do with the picture.
    Use Decide();
    // Rebuild: binds the picture's framebuffer, cleared to `background`.
    void BeginRebuild(const float (&background)[4]);
    // Copies the picture's colour and depth into `target` (left bound for drawing).
    void CopyInto(unsigned target);
    // Puts the picture's colour and depth back into `target` where it was drawn over: its
    // other pixels hold the picture already, as the last frame started from it too.
    void RestoreInto(unsigned target, const DirtyRects& drawnOver);

  private:
    struct Key {
        ObjectId renderer;
        uint32_t part;
        bool operator==(const Key&) const = default;
        bool operator<(const Key& o) const {
            if (renderer.index != o.renderer.index) return renderer.index < o.renderer.index;
            if (renderer.generation != o.renderer.generation)
                return renderer.generation < o.renderer.generation;
            return part < o.part;
        }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return (size_t(k.renderer.index) * 0x9E3779B1u) ^ k.renderer.generation ^
                   (size_t(k.part) << 20);
        }
    };
    struct Seen {
        glm::mat4 model;
        std::array<float, 16> look;
        uint64_t since;  // the frame from which it has been as it is
        uint64_t last;   // the last frame it was drawn
    };
    void EnsureTarget();

    uint64_t _frame = 0, _viewSince = 0;
    glm::ivec2 _size{0}, _builtSize{0};
    Signature _view, _builtView;
    std::unordered_map<Key, Seen, KeyHash> _seen;
    std::vector<Key> _settled, _built;  // this frame's settled parts; those in the picture
    bool _valid = false;
    unsigned _fbo = 0, _color = 0, _depth = 0;
};

}  // namespace engine
