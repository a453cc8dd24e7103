/*
 * Turns the bones' current transforms into the matrices that skinning needs, measured from the
 * renderer's own object.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"

namespace engine {

void SkinnedMeshRenderer::Describe(SchemaBuilder<SkinnedMeshRenderer>& s) {
    DescribeCommon(s);
    s.Field<&SkinnedMeshRenderer::bones>("bones");
}

int SkinnedMeshRenderer::BoneMatrices(glm::mat4* out) const {
    const Mesh* m = ResolveMesh();
    if (!m || !m->isSkinned() || bones.empty()) return 0;
    // The smallest count wins, so neither list is overrun: 40 bones with 35 bind matrices give 32.
    // Bones beyond that get no matrix.
    int n = std::min<int>({kMaxBones, int(bones.size()), int(m->inverseBindMatrices.size())});
    glm::mat4 toLocal = transform().worldToLocalMatrix();
    for (int i = 0; i < n; ++i) {
        // An empty reference still fills its slot, keeping later joint indices in line.
        if (Transform* bone = bones[i].get())
            out[i] = toLocal * bone->localToWorldMatrix() * m->inverseBindMatrices[i];
        else
            out[i] = glm::mat4(1.0f);
    }
    return n;
}

RAILLEAP_COMPONENT(SkinnedMeshRenderer);

}  // namespace engine
