#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"

namespace engine {

class Text;

// A field the player types a line into; `textComponent` shows it.
class InputField : public Behaviour {
  public:
    Ref<Text> textComponent;
    int characterLimit = 0;  // in code points; 0 for none

    static void Describe(SchemaBuilder<InputField>& s);

    const std::string& text() const { return _text; }
    // Cut to the limit (never inside a character) and shown at once.
    void SetText(std::string value);

    void Awake() override;

  private:
    friend void DescribeInputFieldText(SchemaBuilder<InputField>&);
    std::string _text;
};

}  // namespace engine
