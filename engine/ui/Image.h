#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Schema.h"

namespace engine {

// A UI picture, tinted by `color` (fades change its alpha).
class Image : public Behaviour {
  public:
    Color color = Color::White();

    static void Describe(SchemaBuilder<Image>& s);
};

}  // namespace engine
