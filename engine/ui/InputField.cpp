/*
 * Holds a line of text to its character limit and copies it to the label that shows it. Awake
 * sends the stored text through SetText, so it is cut and shown like any later value.
 */
#include "engine/ui/InputField.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"

namespace engine {

void DescribeInputFieldText(SchemaBuilder<InputField>& s) {
    s.Field<&InputField::_text>("text");
}

void InputField::Describe(SchemaBuilder<InputField>& s) {
    DescribeInputFieldText(s);
    s.Field<&InputField::textComponent>("textComponent");
    s.Field<&InputField::characterLimit>("characterLimit");
}

void InputField::SetText(std::string value) {
    if (characterLimit > 0) {
        int count = 0;
        // With a limit of 2, "aéb" has code points starting at bytes 0, 1 and 3. The third start
        // finds count at 2 and cuts the string to 3 bytes, which keeps both bytes of é.
        for (size_t i = 0; i < value.size(); ++i) {
            // A code point starts at every byte that is not a continuation byte.
            if ((static_cast<unsigned char>(value[i]) & 0xC0) != 0x80 &&
                count++ == characterLimit) {
                value.resize(i);
                break;
            }
        }
    }
    _text = std::move(value);
    if (Text* label = textComponent.get()) label->text = _text;
}

void InputField::Awake() {
    SetText(_text);
}

RAILLEAP_COMPONENT(InputField);

}  // namespace engine
