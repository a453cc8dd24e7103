/*
 * Expresses the safe area as fractions of the parent's pixel rectangle and writes them as anchors,
 * keeping nothing between frames.
 */
#include "game/ui/SafeAreaFit.h"

#include <glm/common.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace game {

void SafeAreaFit::OnEnable() {
    Fit();
}

void SafeAreaFit::LateUpdate() {
    Fit();
}

void SafeAreaFit::Fit() {
    auto* rect = gameObject().GetComponent<engine::RectTransform>();
    const engine::GameObject* parent = gameObject().parent();
    if (!rect || !parent) return;
    const engine::Rect p = engine::PixelRectOf(*parent);
    // Written as a negated test so that a NaN size is turned away too, before the division below.
    if (!(p.width > 0.0f) || !(p.height > 0.0f)) return;
    const engine::Rect s = engine::Screen::safeArea();
    const glm::vec2 size{p.width, p.height};
    // With a parent from x 0 to 1000 and a safe area from 50 to 950, the anchors are 0.05 and
    // 0.95.
    rect->anchorMin = glm::clamp((s.min() - p.min()) / size, 0.0f, 1.0f);
    rect->anchorMax = glm::clamp((s.max() - p.min()) / size, 0.0f, 1.0f);
}

RAILLEAP_COMPONENT(SafeAreaFit);

}  // namespace game
