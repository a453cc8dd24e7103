#include "game/mechanics/CoinPositioner.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Font.h"

namespace game {

namespace {

constexpr float kLabelPixels = 40.0f;  // the size labels are drawn at

// The first line with rich-text tags ("<size=30>") taken out.
std::string FirstLinePlain(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size() && text[i] != '\n'; ++i) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string::npos) {
                i = close;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace

void CoinPositioner::Describe(engine::SchemaBuilder<CoinPositioner>& s) {
    s.Field<&CoinPositioner::snapToThis>("snapToThis");
}

float CoinPositioner::FirstCharacterLeft(const engine::Text& label) {
    engine::Font* font = engine::Font::Default();
    std::string line = FirstLinePlain(label.text);
    if (!font || line.empty()) return 0.0f;
    float width = font->MeasureWidth(line, kLabelPixels);
    size_t at = 0;
    uint32_t first = engine::Font::NextCodepoint(line, at);
    return -width * 0.5f + float(font->GetGlyph(first, int(kLabelPixels)).left);
}

void CoinPositioner::UpdatePos() {
    engine::Text* label = snapToThis.get();
    if (!label) return;
    glm::vec3 at = label->transform().position();
    float left = FirstCharacterLeft(*label);
    transform().SetPosition({at.x + left * 0.5f - 110.0f, at.y, 1.0f});
}

RAILLEAP_COMPONENT(CoinPositioner);

}  // namespace game
