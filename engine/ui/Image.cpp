#include "engine/ui/Image.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

void Image::Describe(SchemaBuilder<Image>& s) {
    s.Field<&Image::color>("color");
}

RAILLEAP_COMPONENT(Image);

}  // namespace engine
