#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Schema.h"
#include "engine/ui/FillMethod.h"

namespace engine {

// A UI picture, tinted by `color` (fades change its alpha), stretched over its rectangle; a
// plain rectangle of the colour without a sprite. With a fill method only `fillAmount` (0 to
// 1) of it shows.
class Image : public Behaviour {
  public:
    Color color = Color::White();
    Asset<Sprite> sprite;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;

    static void Describe(SchemaBuilder<Image>& s);
};

}  // namespace engine
