#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

namespace engine {

class Scene;
class UiPass;

// What the last frame drew.
struct FrameStats {
    int drawCalls = 0;
    int objects = 0;  // renderers drawn
    int triangles = 0;
    int particles = 0;
    bool stillRedrawn = false;  // the picture of the still world was drawn again
    bool stillUnused = false;   // the whole world was drawn, with no still picture
    float stillCopied = 0.0f;   // the share of the picture copied from the still picture
};

// Draws a scene with OpenGL ES 3.0 into a picture of its own size (the render resolution),
// then shows the picture fitted in the window. Needs a current GLES 3 context for its whole
// life. One frame is Render then Present; Advance moves particles on every game frame,
// drawn or not.
//
// The world pass draws the main camera's view: enabled renderers whose bounds reach into
// it, sorted by program, near to far in coarse steps, material and mesh (see-through ones
// after the solid ones, far to near), outlines, then particles. Equal rigid draws go out as
// one instanced call. The interface pass draws the canvas's images and texts on top.
class SceneRenderer {
  public:
    // Throws std::runtime_error when a shader does not build (a driver without GLES 3).
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // The render resolution; the camera's screen size follows it.
    void SetPictureSize(glm::ivec2 size);
    glm::ivec2 pictureSize() const;

    void Advance(Scene& scene, float dt);
    void Render(Scene& scene);
    // Shows the picture in the default framebuffer of windowSize pixels, letterboxed.
    void Present(glm::ivec2 windowSize);
    // The picture as RGBA bytes, top row first.
    std::vector<uint8_t> ReadPixels() const;
    // Finishes all drawing (benchmarks time whole frames this way).
    void Finish() const;

    const FrameStats& stats() const;
    // Meshes with buffers on the GPU; those of meshes that are gone are freed as a frame
    // begins.
    size_t meshesOnGpu() const;
    // The 2D drawer, for the overlay and the interface; draws into the picture.
    UiPass& ui();

  private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
