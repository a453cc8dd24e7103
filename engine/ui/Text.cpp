#include "engine/ui/Text.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMetrics.h"

namespace engine {

void Text::Describe(SchemaBuilder<Text>& s) {
    s.Field<&Text::text>("text");
    s.Field<&Text::color>("color");
    s.Field<&Text::fontSize>("fontSize");
    s.Field<&Text::alignment>("alignment");
    s.Field<&Text::richText>("richText");
    s.Field<&Text::shadow>("shadow");
    s.Field<&Text::shadowColor>("shadowColor");
    s.Field<&Text::shadowOffset>("shadowOffset");
}

const TextLayout& Text::Layout() {
    UiPlacement at = PlacementOf(gameObject());
    // A label's own scale (a pop) scales its letters; the canvas scale makes units pixels.
    float unit = at.placed ? at.scale.y : 1.0f;
    _layout.Build(text, at.rect, fontSize * unit, unit, alignment, richText,
                  TextMetrics::Current());
    return _layout;
}

RAILLEAP_COMPONENT(Text);

}  // namespace engine
