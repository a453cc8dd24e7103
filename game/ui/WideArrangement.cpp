/*
 * Chooses between a section's portrait and wide layouts by comparing the scale at which each fits
 * the safe area. Arrange first records the authored places, then works out both scales, has Place
 * move the elements when the choice changes, and sets the section's scale on each pass. Place
 * relies on that record to get back to portrait.
 */
#include "game/ui/WideArrangement.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace game {
namespace {

// A wide arrangement is taken only when it draws the section this much larger, so a screen
// near square keeps the portrait one.
constexpr float kWorthIt = 1.05f;

}  // namespace

void WidePlace::Describe(engine::SchemaBuilder<WidePlace>& s) {
    s.Field<&WidePlace::target>("target");
    s.Field<&WidePlace::anchoredPosition>("anchoredPosition");
    s.Field<&WidePlace::sizeDelta>("sizeDelta");
}

void WideArrangement::Describe(engine::SchemaBuilder<WideArrangement>& s) {
    s.Field<&WideArrangement::tallSize>("tallSize");
    s.Field<&WideArrangement::wideSize>("wideSize");
    s.Field<&WideArrangement::largest>("largest");
    s.Field<&WideArrangement::wide>("wide");
}

void WideArrangement::OnEnable() {
    Arrange();
}

void WideArrangement::LateUpdate() {
    Arrange();
}

void WideArrangement::Arrange() {
    // Recorded once, before Place first moves a target, because later the live values may be the
    // wide ones. A target with no RectTransform at this point is left out and is not moved
    // afterwards.
    if (!_remembered) {
        // The authored places are the portrait arrangement.
        for (const WidePlace& p : wide)
            if (engine::GameObject* o = p.target.get())
                if (auto* r = o->GetComponent<engine::RectTransform>())
                    _authored.push_back({p.target, r->anchoredPosition, r->sizeDelta});
        _remembered = true;
    }
    const engine::Canvas* canvas = gameObject().GetComponentInParent<engine::Canvas>();
    const float unit = canvas ? canvas->scaleFactor() : 1.0f;
    const engine::Rect safe = engine::Screen::safeArea();
    // Brings the safe area into canvas units: at a scale factor of 2, 1440 by 2560 becomes 720 by
    // 1280.
    const glm::vec2 room = glm::vec2(safe.width, safe.height) / unit;
    // The largest scale at which the needed size fits on both axes; an axis with no positive need
    // counts as 1.
    auto fit = [&](glm::vec2 need) {
        return std::min(need.x > 0.0f ? room.x / need.x : 1.0f,
                        need.y > 0.0f ? room.y / need.y : 1.0f);
    };
    const float tall = std::min(1.0f, fit(tallSize));
    const float broad = std::min(largest, fit(wideSize));
    // With the default sizes, room of 1280 by 720 gives tall 0.5625 and broad 1, so wide is taken.
    // Room of 1000 by 1000 gives 0.78125 for both, so portrait stays.
    const bool useWide = !wide.empty() && broad > tall * kWorthIt;
    if (useWide != _wide || !_remembered) Place(useWide);
    _wide = useWide;
    const float k = useWide ? broad : tall;
    transform().localScale = {k, k, 1.0f};
}

void WideArrangement::Place(bool useWide) {
    for (const Authored& a : _authored) {
        engine::GameObject* o = a.target.get();
        auto* r = o ? o->GetComponent<engine::RectTransform>() : nullptr;
        if (!r) continue;
        // The authored values go back first, so returning to portrait undoes the move, and a wide
        // entry without a size gets the authored one.
        r->anchoredPosition = a.anchoredPosition;
        r->sizeDelta = a.sizeDelta;
        if (!useWide) continue;
        for (const WidePlace& p : wide)
            if (p.target == a.target) {
                r->anchoredPosition = p.anchoredPosition;
                if (p.sizeDelta != glm::vec2(0.0f)) r->sizeDelta = p.sizeDelta;
            }
    }
}

RAILLEAP_COMPONENT(WideArrangement);

}  // namespace game
