/*
 * Places this UI object from the laid-out text of another label, once at start. A later text
 * change moves it only through another UpdatePos call.
 */
#include "game/mechanics/CoinPositioner.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

void CoinPositioner::Describe(engine::SchemaBuilder<CoinPositioner>& s) {
    s.Field<&CoinPositioner::snapToThis>("snapToThis");
}

void CoinPositioner::UpdatePos() {
    engine::Text* label = snapToThis.get();
    if (!label) return;
    const engine::TextLayout& layout = label->Layout();
    glm::vec2 at = engine::ScreenPositionOf(label->gameObject());
    // The first letter's left edge, from the label's own point.
    float left = layout.characters.empty() ? 0.0f : layout.characters.front().topLeft.x - at.x;
    // With the label at x = 500 and its first letter starting at 460, left is -40 and the icon
    // goes to 500 - 20 - 110 = 370.
    engine::SetScreenPosition(gameObject(), {at.x + left * 0.5f - 110.0f, at.y});
    transform().localPosition.z = 1.0f;
}

void CoinPositioner::Start() {
    UpdatePos();
}

RAILLEAP_COMPONENT(CoinPositioner);

}  // namespace game
