/*
 * Describes the five stored members of MeshSource, each under its own name.
 */
#include "engine/render/MeshSource.h"

namespace engine {

void MeshSource::Describe(SchemaBuilder<MeshSource>& s) {
    s.Field<&MeshSource::primitive>("primitive");
    s.Field<&MeshSource::size>("size");
    s.Field<&MeshSource::segments>("segments");
    s.Field<&MeshSource::model>("model");
    s.Field<&MeshSource::mesh>("mesh");
}

}  // namespace engine
