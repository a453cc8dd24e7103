#pragma once

#include "engine/core/Schema.h"
#include "engine/render/Renderer.h"

namespace engine {

// A rigid mesh drawn at its object's transform.
class MeshRenderer : public Renderer {
  public:
    static void Describe(SchemaBuilder<MeshRenderer>& s);
};

}  // namespace engine
