/*
 * Sets the active children side by side around the object's centre: one pass adds up their widths,
 * a second places them from left to right. Both passes must skip the same children, or the row
 * would sit off centre.
 */
#include "engine/ui/HorizontalLayout.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalLayout::Describe(SchemaBuilder<HorizontalLayout>& s) {
    s.Field<&HorizontalLayout::spacing>("spacing");
}

void HorizontalLayout::Arrange() {
    float total = 0.0f;
    int count = 0;
    for (const auto& child : gameObject().children())
        if (child->activeSelf())
            if (auto* r = child->GetComponent<RectTransform>()) {
                total += r->sizeDelta.x;
                ++count;
            }
    if (count == 0) return;
    total += spacing * static_cast<float>(count - 1);
    // Widths of 100 and 60 with spacing 8 total 168, so x starts at -84; with pivots at 0.5 the
    // children land at -34 and 54.
    float x = -total * 0.5f;
    for (const auto& child : gameObject().children())
        if (child->activeSelf())
            if (auto* r = child->GetComponent<RectTransform>()) {
                r->anchorMin = r->anchorMax = {0.5f, 0.5f};
                r->anchoredPosition = {x + r->sizeDelta.x * r->pivot.x, 0.0f};
                x += r->sizeDelta.x + spacing;
            }
}

RAILLEAP_COMPONENT(HorizontalLayout);

}  // namespace engine
