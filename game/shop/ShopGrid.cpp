/*
 * Places the active children that have a RectTransform in centred rows, filled left to right from
 * the top. Arrange records the column count it used, and LateUpdate runs it again when perRow
 * gives another. Changes that leave the count alone, such as hiding a child, need a direct call to
 * Arrange.
 */
#include "game/shop/ShopGrid.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

void ShopGrid::Describe(engine::SchemaBuilder<ShopGrid>& s) {
    s.Field<&ShopGrid::columns>("columns");
    s.Field<&ShopGrid::cellSize>("cellSize");
    s.Field<&ShopGrid::spacing>("spacing");
}

int ShopGrid::perRow() const {
    int most = std::max(1, columns);
    if (const auto* own = gameObject().GetComponent<engine::RectTransform>()) {
        const float step = cellSize.x + spacing.x;
        // A row has one gap fewer than cells, so one spacing is added to the width: 620 with cells
        // of 200 and spacing 10 gives 630 / 210 = 3, not 2.
        if (step > 0.0f && own->sizeDelta.x > 0.0f)
            most = std::min(most, static_cast<int>((own->sizeDelta.x + spacing.x) / step));
    }
    return std::max(1, most);
}

void ShopGrid::LateUpdate() {
    if (perRow() != _arrangedPerRow) Arrange();
}

void ShopGrid::Arrange() {
    const int perRow = this->perRow();
    // Recorded before the empty return, or LateUpdate could call again every frame on an empty
    // grid.
    _arrangedPerRow = perRow;
    int count = 0;
    for (const auto& child : gameObject().children())
        if (child->activeSelf() && child->GetComponent<engine::RectTransform>()) ++count;
    if (count == 0) return;
    const int rows = (count + perRow - 1) / perRow;
    const int wide = std::min(count, perRow);
    const glm::vec2 step = cellSize + spacing;
    // Seven children, 3 per row, with a step of 210 by 110 make 3 rows, and the first centre is
    // (-210, 110).
    const glm::vec2 first{-(static_cast<float>(wide) - 1.0f) * step.x * 0.5f,
                          (static_cast<float>(rows) - 1.0f) * step.y * 0.5f};
    int i = 0;
    for (const auto& child : gameObject().children()) {
        if (!child->activeSelf()) continue;
        auto* r = child->GetComponent<engine::RectTransform>();
        if (!r) continue;
        r->anchorMin = r->anchorMax = {0.5f, 0.5f};
        r->pivot = {0.5f, 0.5f};
        r->sizeDelta = cellSize;
        r->anchoredPosition = first + glm::vec2(static_cast<float>(i % perRow) * step.x,
                                                -static_cast<float>(i / perRow) * step.y);
        ++i;
    }
}

RAILLEAP_COMPONENT(ShopGrid);

}  // namespace game
