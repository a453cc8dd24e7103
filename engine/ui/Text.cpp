/*
 * Registers the label's fields with the schema and lays the label out on demand. Layout takes the
 * rectangle and scale from PlacementOf, builds with the current metrics and, for best fit, may
 * build a second time at a smaller size; each call overwrites _layout.
 */
#include "engine/ui/Text.h"

#include <algorithm>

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
    s.Field<&Text::outline>("outline");
    s.Field<&Text::outlineColor>("outlineColor");
    s.Field<&Text::outlineWidth>("outlineWidth");
    s.Field<&Text::bestFit>("bestFit");
}

const TextLayout& Text::Layout() {
    UiPlacement at = PlacementOf(gameObject());
    // A label's own scale (a pop) scales its letters; the canvas scale makes units pixels.
    float unit = at.placed ? at.scale.y : 1.0f;
    TextMetrics& metrics = TextMetrics::Current();
    // A fontSize of 36 at scale 1.5 is laid out at 54 pixels. `unit` is passed on as well so that
    // sizes in tags scale alike.
    _layout.Build(text, at.rect, fontSize * unit, unit, alignment, richText, metrics);
    if (bestFit && at.placed) {
        // Widths and heights grow in proportion to the size, so one rebuild fits.
        float fit = 1.0f;
        if (_layout.bounds.width > at.rect.width && _layout.bounds.width > 0.0f)
            fit = at.rect.width / _layout.bounds.width;
        // The tighter side wins: 300 in 200 wide gives 0.67, 50 in 40 tall gives 0.8, so 0.67 is
        // used.
        if (_layout.bounds.height > at.rect.height && _layout.bounds.height > 0.0f)
            fit = std::min(fit, at.rect.height / _layout.bounds.height);
        // Both size and scale take the factor, so tagged sizes shrink with the rest.
        if (fit < 1.0f)
            _layout.Build(text, at.rect, fontSize * unit * fit, unit * fit, alignment, richText,
                          metrics);
    }
    return _layout;
}

RAILLEAP_COMPONENT(Text);

}  // namespace engine
