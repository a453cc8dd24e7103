#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DuoBehaviour.h"

namespace game {

class GameplayManager;

// Keeps the play in view on any screen. It moves its own virtual camera, never turning it,
// so that the level's queue, the whole arc of a leap, the landing line and the stretch of
// track the wagons arrive on project inside the screen's safe area and below the interface's
// top marks and counters (`clearOf`), as large as they fit. A level is framed from what it
// holds when it is placed, so a longer queue or another track is framed as well; the frame
// is worked out again whenever the screen, its safe area or those marks move.
class PlayFraming : public DuoBehaviour {
  public:
    // Interface elements the play stays below: the lowest bottom edge of them is the top of
    // the play's window.
    std::vector<engine::Ref<engine::GameObject>> clearOf;
    float margin = 16.0f;       // canvas units kept free inside the window
    float trackAhead = 5.0f;    // track in view before the landing line, where wagons come from
    float trackBehind = 2.0f;   // and after it
    float personHeight = 1.8f;  // from a person's feet, so heads and rings stay in view

    static void Describe(engine::SchemaBuilder<PlayFraming>& s);

    // The points of a placed level that must be in view, in world space; empty before a level.
    static std::vector<glm::vec3> SightPoints(const GameplayManager& gm, float trackAhead,
                                              float trackBehind, float personHeight);
    // The window, as fractions of the screen from its bottom left, the play must lie in.
    void PlayWindow(glm::vec2& min, glm::vec2& max) const;

    void Start() override;
    void LateUpdate() override;

  private:
    void Frame();
    // What the window is worked out from, as plain numbers: the screen, its safe area, the
    // margin and each mark's own place and its ancestors'. The same numbers as last
    // frame give the same window, so it is not worked out again.
    void ReadWindowInputs(std::vector<uint32_t>& out);

    // The RectTransform and Canvas of a mark or an ancestor, looked up once per object (an
    // empty Ref for one without), so a frame reads their numbers without searching.
    struct RectLink {
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::RectTransform> rect;
        engine::Ref<engine::Canvas> canvas;
    };
    const RectLink& LinkOf(const engine::GameObject& object);
    std::vector<RectLink> _rects;
    std::vector<uint32_t> _inputs, _lastInputs;

    engine::Ref<engine::GameObject> _framedLevel;
    std::vector<glm::vec3> _points;
    glm::vec2 _windowMin{0.0f}, _windowMax{0.0f};
    float _aspect = 0.0f;
};

}  // namespace game
