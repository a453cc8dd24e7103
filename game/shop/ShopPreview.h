#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "game/core/DuoBehaviour.h"

namespace game {

// Shows the character the shop dresses (the gameplay manager's `equipment`) standing in this
// frame of the shop screen, drawn over the screen, so that what is bought or picked is seen
// on it at once. The character's parts are shown while the frame is, and hidden with it.
class ShopPreview : public DuoBehaviour {
  public:
    float figureHeight = 1.9f;  // world units from the feet to the top of a hat
    float fill = 0.82f;         // of the frame's height the figure takes
    float turn = 25.0f;         // degrees the figure is turned from facing the viewer

    static void Describe(engine::SchemaBuilder<ShopPreview>& s);

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    void ShowFigure(bool shown);

    engine::Ref<engine::GameObject> _figure;
};

}  // namespace game
