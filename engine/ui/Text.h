#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Schema.h"

namespace engine {

// A text label. The UI layer lays it out and draws it; game code sets `text` and `color`.
class Text : public Behaviour {
  public:
    std::string text;
    Color color = Color::White();
    float fontSize = 36.0f;  // canvas units; lines are centred in the rectangle

    static void Describe(SchemaBuilder<Text>& s);
};

}  // namespace engine
