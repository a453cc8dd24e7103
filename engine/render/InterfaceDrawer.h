#pragma once

#include <string>

#include "engine/ui/TextLayout.h"

namespace engine {

class Camera;
class Scene;
class UiPass;

// Draws a scene's interface: the images and texts under its active canvases, in their
// rectangles, in hierarchy order (later on top).
class InterfaceDrawer {
  public:
    void Draw(Scene& scene, UiPass& ui);
    // The world labels' images and texts, where the camera sees them (under the canvases).
    void DrawWorldLabels(Scene& scene, const Camera& camera, UiPass& ui);

  private:
    std::string _scratch;     // a line without its tags, kept to avoid allocating each frame
    TextLayout _worldLayout;  // reused by every world label, so steady labels allocate nothing
};

}  // namespace engine
