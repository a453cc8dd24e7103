#include "game/data/TransformExtensions.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>

namespace game {
namespace {

// Walks parent's descendants in search order; stops early when visit returns false.
template <class Visit>
bool Walk(const engine::GameObject& parent, Visit& visit) {
    for (auto& child : parent.children()) {
        if (!visit(*child)) return false;
        if (!Walk(*child, visit)) return false;
    }
    return true;
}

template <class Match>
std::vector<engine::GameObject*> FindAll(const engine::Transform& parent, Match match) {
    std::vector<engine::GameObject*> out;
    auto visit = [&](engine::GameObject& go) {
        if (match(go)) out.push_back(&go);
        return true;
    };
    Walk(parent.gameObject(), visit);
    return out;
}

template <class Match>
engine::GameObject* FindFirst(const engine::Transform& parent, Match match) {
    engine::GameObject* found = nullptr;
    auto visit = [&](engine::GameObject& go) {
        if (match(go)) found = &go;
        return found == nullptr;
    };
    Walk(parent.gameObject(), visit);
    return found;
}

std::string Fixed(double value, int decimals) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

}  // namespace

std::vector<engine::GameObject*> TransformExtensions::FindObjectsWithTag(
    const engine::Transform& parent, std::string_view tag) {
    return FindAll(parent, [&](const engine::GameObject& go) { return go.tag == tag; });
}

std::vector<engine::GameObject*> TransformExtensions::FindObjectsWithName(
    const engine::Transform& parent, std::string_view name) {
    return FindAll(parent, [&](const engine::GameObject& go) { return go.name == name; });
}

engine::GameObject* TransformExtensions::FindObjectWithTag(const engine::Transform& parent,
                                                           std::string_view tag) {
    return FindFirst(parent, [&](const engine::GameObject& go) { return go.tag == tag; });
}

engine::GameObject* TransformExtensions::FindObjectWithName(const engine::Transform& parent,
                                                            std::string_view name) {
    return FindFirst(parent, [&](const engine::GameObject& go) { return go.name == name; });
}

bool TransformExtensions::IsInt(float value) {
    return std::isfinite(value) && std::trunc(value) == value;
}

std::string TransformExtensions::FormattedText(float value, int decimalCount) {
    assert(decimalCount >= 0 && "a negative number of decimals");
    decimalCount = std::clamp(decimalCount, 0, 20);
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (IsInt(value)) return value == 0 ? "0" : Fixed(value, 0);  // no "-0"
    // std::to_chars never looks at the locale, so "." is always the decimal point. It rounds
    // an exact half to even; displayed numbers round halves away from zero (1.25 -> "1.3"),
    // so the value is nudged one double step outwards. A float is never that close to a
    // half without being on it, so nothing else changes.
    double outward = std::nextafter(static_cast<double>(value), value < 0 ? -HUGE_VAL : HUGE_VAL);
    std::string text = Fixed(outward, decimalCount);
    size_t digitsBegin = text[0] == '-' ? 1 : 0;
    size_t digitsEnd = std::min(text.find('.'), text.size());
    for (size_t at = digitsEnd; at > digitsBegin + 3; at -= 3)
        text.insert(at - 3, 1, ',');
    return text;
}

}  // namespace game
