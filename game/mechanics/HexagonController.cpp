/*
 * Plays a floor tile's reaction to a touch as a chain of tweens on two materials and the tile's
 * transform. SetHexagon must come first: it stores the colours and times and takes the material
 * pointers that the tweens write to. HexagonTouched blends the colours, and the end of the face
 * blend calls Fall, which moves, scales and recolours the tile. isTouched keeps a second touch
 * from starting the chain again.
 */
#include "game/mechanics/HexagonController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/motion/Tween.h"
#include "engine/render/Renderer.h"

namespace game {

namespace {

constexpr const char* kColor = "_Color";
constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

engine::Tween FaceTo(HexagonController& tile, engine::Color to, float duration) {
    return engine::Tween::To(
        tile, [](HexagonController& h) { return h.FaceColor(); },
        [](HexagonController& h, engine::Color c) {
            // The pointer test lets a tile without a renderer run the blend for its timing alone,
            // which HexagonTouched relies on to reach Fall.
            if (h.baseRenderer) h.baseRenderer->SetColor(kColor, c);
        },
        to, duration);
}

engine::Tween OutlineTo(HexagonController& tile, engine::Color to, float duration) {
    return engine::Tween::To(
        tile, [](HexagonController& h) { return h.OutlineColor(); },
        [](HexagonController& h, engine::Color c) {
            if (h.outlineRenderer) h.outlineRenderer->SetColor(kColor, c);
        },
        to, duration);
}

}  // namespace

engine::Color HexagonController::FaceColor() const {
    return baseRenderer ? baseRenderer->GetColor(kColor) : engine::Color::White();
}

engine::Color HexagonController::OutlineColor() const {
    return outlineRenderer ? outlineRenderer->GetColor(kColor) : engine::Color::White();
}

void HexagonController::SetHexagon(engine::Color setBaseColor, engine::Color setOutlineColor,
                                   engine::Color setTouchedColor, float setHexagonDecayTime,
                                   bool setIsRegenerating, float setRegenTime,
                                   glm::vec3 setBaseScale) {
    baseColor = setBaseColor;
    outlineColor = setOutlineColor;
    touchedColor = setTouchedColor;
    hexagonDecayTime = setHexagonDecayTime;
    isRegenerating = setIsRegenerating;
    regenTime = setRegenTime;
    transform().localScale = setBaseScale;
    baseScale = transform().localScale;
    // Without a renderer both pointers stay as they were. With one, the code takes materials 0 and
    // 1, so the prefab's renderer needs both slots.
    if (auto* renderer = gameObject().GetComponent<engine::Renderer>()) {
        baseRenderer = &renderer->GetMaterial(0);
        outlineRenderer = &renderer->GetMaterial(1);
        baseRenderer->SetColor(kColor, baseColor);
        outlineRenderer->SetColor(kColor, outlineColor);
    }
}

void HexagonController::HexagonTouched() {
    if (isTouched) return;
    isTouched = true;
    OutlineTo(*this, baseColor, hexagonDecayTime);
    // Both blends last hexagonDecayTime, so only this one carries the step to Fall. The Ref covers
    // a tile destroyed before the blend ends.
    FaceTo(*this, touchedColor, hexagonDecayTime)
        .OnComplete([self = engine::Ref<HexagonController>(this)] {
            if (HexagonController* tile = self.get()) tile->Fall();
        });
}

void HexagonController::Fall() {
    engine::Transform& t = transform();
    // Read before any tween moves the tile, as both the sink and the return are measured from this
    // height.
    float startY = t.position().y;
    engine::Tween::MoveY(t, startY - 2.5f, 1.0f);
    engine::Tween::Scale(t, 0.0f, 1.0f);
    if (!isRegenerating) {
        FaceTo(*this, kGrey, 1.0f);
        return;
    }
    FaceTo(*this, baseColor, 1.0f).OnComplete([self = engine::Ref<HexagonController>(this)] {
        if (HexagonController* tile = self.get()) tile->isTouched = false;
    });
    OutlineTo(*this, outlineColor, 1.0f);
    // Made after the fall's, so when regenTime is under 1 s the return wins the overlap and
    // ends last.
    engine::Tween::MoveY(t, startY, 1.0f).SetDelay(regenTime);
    // With regenTime 3 the tile is gone 1 s after the fall begins, starts back at 3 s and is whole
    // at 4 s.
    engine::Tween::Scale(t, baseScale, 1.0f).SetDelay(regenTime);
}

RAILLEAP_COMPONENT(HexagonController);

}  // namespace game
