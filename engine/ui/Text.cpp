#include "engine/ui/Text.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

void Text::Describe(SchemaBuilder<Text>& s) {
    s.Field<&Text::text>("text");
    s.Field<&Text::color>("color");
    s.Field<&Text::fontSize>("fontSize");
}

RAILLEAP_COMPONENT(Text);

}  // namespace engine
