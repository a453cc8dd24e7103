/*
 * Cuts the meshes of an object and its descendants with one world plane and builds two copies of
 * the object, one for each side. Slice first computes all the cuts, and copies the object only
 * when at least one mesh was split, none is skinned and the plane is valid. It then swaps the
 * halves into the copies and has the component manager remake the colliders. The RendererCut list
 * links the two phases: its index stands for the same renderer in the original and in both copies.
 * The outcome is reported even without a scene or after a std::exception.
 */
#include "engine/slicing/SliceableBase.h"

#include <exception>
#include <glm/mat4x4.hpp>
#include <memory>
#include <string>

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/slicing/MeshConversion.h"
#include "engine/slicing/MeshCutter.h"
#include "engine/slicing/SliceInProgress.h"

namespace engine {

namespace {

// The world plane in the space of a renderer's object, normal normalised there.
Plane ToLocal(const Plane& world, const glm::mat4& localToWorld) {
    glm::mat3 a(localToWorld);
    glm::vec3 t(localToWorld[3]);
    // A world point is a * p + t, so dot(normal, a * p + t) + distance regroups into
    // dot(transpose(a) * normal, p) + d. Dividing both n and d by the length leaves the plane
    // where it is: under a uniform scale of 2 at the origin, world x = 4 (normal 1,0,0 and
    // distance -4) gives n = (2,0,0), d = -4, and so local x = 2.
    glm::vec3 n = glm::transpose(a) * world.normal;
    float d = glm::dot(world.normal, t) + world.distance;
    float length = glm::length(n);
    if (!(length > 1e-12f)) return Plane{};
    return Plane{n / length, d / length};
}

struct RendererCut {
    MeshCut cut;
    int wholeSide = 0;  // when not cut: -1 or +1, the side the whole mesh lies on; 0 no mesh
    const Mesh* source = nullptr;  // lives while the original's renderer does
};

void DropRenderer(MeshRenderer& r) {
    // Disabled first because Destroy takes effect only at the end of the frame.
    r.SetEnabled(false);
    if (Scene* s = r.gameObject().scene()) s->Destroy(&r);
}

void GivePieceMesh(MeshRenderer& r, const SliceMesh& half, const Mesh& like,
                   const Asset<Material>& capMaterial) {
    // Held by the piece's renderer (and the renderers of its copies) only, so the mesh goes
    // when the pieces do.
    auto mesh = std::make_shared<const Mesh>(MeshConversion::ToRenderMesh(half, like, "piece"));
    size_t parts = like.parts.empty() ? 1 : like.parts.size();
    Asset<Material> cap = capMaterial.get()
                              ? capMaterial
                              : (r.materials.empty() ? Asset<Material>{} : r.materials[0]);
    // The cutter puts the cap in the last sub-mesh, so its material has to land at index `parts`.
    // With two parts and one material the list becomes first, empty, cap; surplus materials are
    // cut off.
    r.materials.resize(parts);
    r.materials.push_back(cap);
    MeshSource source;
    source.built = std::move(mesh);
    r.mesh = std::move(source);
}

}  // namespace

SliceData SliceableBase::PrepareData(const Plane& plane) {
    auto colliders = gameObject().GetComponentsInChildren<Collider>(true);
    return SliceData{plane,
                     std::make_shared<GenericComponentManager>(gameObject(), plane, colliders)};
}

void SliceableBase::Slice(const Plane& plane, std::function<void(const SliceResult&)> callback) {
    GameObject& go = gameObject();
    Scene* scene = go.scene();
    SliceResult result;
    if (scene) {
        auto* marker = go.AddComponent<SliceInProgress>();
        marker->_running = true;
        try {
            SliceData data = PrepareData(plane);
            auto renderers = go.GetComponentsInChildren<MeshRenderer>(true);
            std::vector<RendererCut> cuts(renderers.size());
            bool anyCut = false, skinned = false;
            for (size_t i = 0; i < renderers.size(); ++i) {
                const Mesh* mesh = renderers[i]->ResolveMesh();
                // The entry keeps cut false and wholeSide 0, so both pieces keep this renderer
                // untouched.
                if (!mesh) continue;
                if (mesh->isSkinned()) skinned = true;
                cuts[i].source = mesh;
                Plane local = ToLocal(data.plane, renderers[i]->transform().localToWorldMatrix());
                SliceMesh sm = MeshConversion::ToSliceMesh(*mesh);
                cuts[i].cut = MeshCutter::Cut(sm, local);
                if (cuts[i].cut.cut) {
                    anyCut = true;
                } else if (!sm.positions.empty()) {
                    cuts[i].wholeSide =
                        local.SignedDistance(0.5f * (mesh->boundsMin + mesh->boundsMax)) < 0 ? -1
                                                                                             : 1;
                }
            }
            if (anyCut && !skinned && data.plane.IsValid()) {
                Transform* parent = go.transform().parent();
                GameObject* pieces[2] = {Instantiate(go, parent, true),
                                         Instantiate(go, parent, true)};
                for (int h = 0; h < 2; ++h) {
                    GameObject& piece = *pieces[h];
                    for (auto* m : piece.GetComponentsInChildren<SliceInProgress>(true))
                        scene->Destroy(m);
                    auto pieceRenderers = piece.GetComponentsInChildren<MeshRenderer>(true);
                    std::vector<SliceComponentManager::PieceMesh> meshes;
                    for (size_t i = 0; i < renderers.size() && i < pieceRenderers.size(); ++i) {
                        MeshRenderer& r = *pieceRenderers[i];
                        const RendererCut& c = cuts[i];
                        if (c.cut.cut) {
                            const SliceMesh& half = h == 0 ? c.cut.negative : c.cut.positive;
                            GivePieceMesh(r, half, *c.source, capMaterial);
                            // Points into `cuts`, which is not resized and outlives the collider
                            // call below.
                            meshes.push_back({&r.gameObject(), &half});
                        } else if (c.wholeSide == (h == 0 ? 1 : -1)) {
                            DropRenderer(r);
                            // The null entry matters: the dropped renderer is still on its object
                            // here, and without an entry the generic manager would take the mesh
                            // as wholly kept and leave its collider in place.
                            meshes.push_back({&r.gameObject(), nullptr});
                        }
                    }
                    if (data.componentManager)
                        data.componentManager->BuildPieceColliders(go, piece, meshes);
                }
                result.sliced = true;
                result.negative = pieces[0];
                result.positive = pieces[1];
            }
        } catch (const std::exception& e) {
            Log::Error("slicing \"" + go.path() + "\": " + e.what());
            result = SliceResult{};
        }
        // The marker stays on the object until the end of the frame, so clearing the flag is what
        // ends the cut for IsOn before the callbacks run.
        marker->_running = false;
        scene->Destroy(marker);
        if (result.sliced) scene->Destroy(&go);
    }
    OnSliceFinished(result);
    if (callback) callback(result);
}

}  // namespace engine
