#pragma once

#include <string>

namespace engine {

class Scene;
class UiPass;

// Draws a scene's interface: the images and texts under its active canvases, in their
// rectangles, in hierarchy order (later on top).
class InterfaceDrawer {
  public:
    void Draw(Scene& scene, UiPass& ui);

  private:
    std::string _scratch;  // a line without its tags, kept to avoid allocating each frame
};

}  // namespace engine
