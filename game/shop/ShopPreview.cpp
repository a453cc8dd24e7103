/*
 * Stands the game's own character in front of the main camera so that it fills the shop's frame.
 * Start finds the figure and places it at once; LateUpdate then places it anew from the frame and
 * camera as they are now. Without a figure, scene or camera nothing is moved or shown.
 */
#include "game/shop/ShopPreview.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/OverInterface.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/CharEquipment.h"
#include "game/core/Tags.h"
#include "game/play/GameplayManager.h"

namespace game {

void ShopPreview::Describe(engine::SchemaBuilder<ShopPreview>& s) {
    s.Field<&ShopPreview::figureHeight>("figureHeight");
    s.Field<&ShopPreview::fill>("fill");
    s.Field<&ShopPreview::turn>("turn");
}

void ShopPreview::Start() {
    LoadManagers();
    if (GameplayManager* gm = gameplayManager.get())
        if (CharEquipment* equipment = gm->equipment.get()) _figure = &equipment->gameObject();
    LateUpdate();
}

void ShopPreview::LateUpdate() {
    engine::GameObject* figure = _figure.get();
    engine::Scene* scene = gameObject().scene();
    if (!figure || !scene) return;
    engine::GameObject* tagged = scene->FindWithTag(Tags::MainCamera);
    const engine::Camera* camera = tagged ? tagged->GetComponent<engine::Camera>() : nullptr;
    if (!camera) return;
    // As far from the camera as makes the figure take `fill` of the frame's height, its feet
    // at the bottom of that share, standing up the screen and turned a little to the side.
    const engine::Rect frame = engine::PixelRectOf(gameObject());
    // At least one pixel, so a collapsed frame does not make the distance below divide by zero.
    const float tall = std::max(frame.height * fill, 1.0f);
    const float tanHalf =
        std::tan(glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f)) * 0.5f);
    // With a 60 degree view tanHalf is about 0.577; on a screen 2000 pixels high, a figure of 1.9
    // units that must take 820 pixels stands about 4.0 units away.
    const float distance = figureHeight * engine::Camera::screenSize().y / (2.0f * tanHalf * tall);
    // The height left over is split evenly: a frame 1000 high with 820 taken leaves 90 below the
    // feet.
    const glm::vec3 feet{frame.center().x, frame.y + (frame.height - tall) * 0.5f, distance};
    engine::Transform& t = figure->transform();
    t.SetPosition(camera->ScreenToWorldPoint(feet));
    // The half turn makes the figure face the camera; `turn` adds to it, 205 degrees in all by
    // default.
    t.SetRotation(camera->transform().rotation() *
                  glm::angleAxis(glm::radians(180.0f + turn), glm::vec3(0, 1, 0)));
    ShowFigure(true);
}

void ShopPreview::OnDisable() {
    ShowFigure(false);
}

void ShopPreview::ShowFigure(bool shown) {
    engine::GameObject* figure = _figure.get();
    if (!figure) return;
    for (const auto& part : figure->children())
        if (part->activeSelf() != shown) part->SetActive(shown);
    // Hidden, its idle and its place over the interface cost nothing.
    if (auto* animator = figure->GetComponent<engine::Animator>())
        if (animator->enabled() != shown) animator->SetEnabled(shown);
    if (auto* over = figure->GetComponent<engine::OverInterface>())
        if (over->enabled() != shown) over->SetEnabled(shown);
}

RAILLEAP_COMPONENT(ShopPreview);

}  // namespace game
