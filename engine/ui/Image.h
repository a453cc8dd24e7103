#pragma once

#include <glm/vec2.hpp>

#include "engine/assets/Asset.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Schema.h"

namespace engine {

enum class ImageType { Simple, Filled };
// Filled images show `fillAmount` of the picture: from the left (Horizontal), from the
// bottom (Vertical), or a sweep around the centre starting at the top (Radial360).
enum class ImageFillMethod { Horizontal, Vertical, Radial360 };

// A UI picture in its object's rectangle, tinted by `color` (fades change its alpha). With
// no sprite it is a plain rectangle of its colour. The shadow is a copy of the picture in
// `shadowColor` drawn `shadowOffset` canvas units away, behind it.
class Image : public Behaviour {
  public:
    Asset<Sprite> sprite;
    Color color = Color::White();
    ImageType type = ImageType::Simple;
    ImageFillMethod fillMethod = ImageFillMethod::Horizontal;
    float fillAmount = 1.0f;  // 0..1
    bool shadow = false;
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 shadowOffset{4.0f, -4.0f};

    static void Describe(SchemaBuilder<Image>& s);

    // Clamped to 0..1.
    void SetFillAmount(float amount);
    void Awake() override;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::ImageType> {
    static std::vector<std::pair<std::string, int>> Get() { return {{"Simple", 0}, {"Filled", 1}}; }
};
template <>
struct engine::EnumNames<engine::ImageFillMethod> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}};
    }
};
