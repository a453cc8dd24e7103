#include "engine/ui/Image.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

void Image::Describe(SchemaBuilder<Image>& s) {
    s.Field<&Image::color>("color");
    s.Field<&Image::sprite>("sprite");
    s.Field<&Image::fillMethod>("fillMethod");
    s.Field<&Image::fillAmount>("fillAmount");
}

RAILLEAP_COMPONENT(Image);

}  // namespace engine
