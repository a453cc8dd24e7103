#pragma once

namespace engine {

class Scene;
class UiPass;

// Draws a scene's interface elements (images and texts under its canvases) in hierarchy
// order, later on top.
class InterfaceDrawer {
  public:
    void Draw(Scene& scene, UiPass& ui);
};

}  // namespace engine
