/*
 * Registers an image's fields with the schema and holds the fill fraction within 0..1.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"

namespace engine {

void Image::Describe(SchemaBuilder<Image>& s) {
    s.Field<&Image::sprite>("sprite");
    s.Field<&Image::color>("color");
    s.Field<&Image::type>("type");
    s.Field<&Image::fillMethod>("fillMethod");
    s.Field<&Image::fillAmount>("fillAmount");
    s.Field<&Image::shadow>("shadow");
    s.Field<&Image::shadowColor>("shadowColor");
    s.Field<&Image::shadowOffset>("shadowOffset");
}

void Image::SetFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

// fillAmount is a public field that can be written without the setter, so a stored 1.5 is cut to 1
// here.
void Image::Awake() {
    SetFillAmount(fillAmount);
}

RAILLEAP_COMPONENT(Image);

}  // namespace engine
