#include "engine/slicing/SliceComponentManager.h"

#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "engine/core/Scene.h"
#include "engine/physics/ConvexHullCollider.h"

namespace engine {

namespace {

// The path of indices from root down to object; empty when object is not under root.
bool PathTo(const GameObject& root, const GameObject& object, std::vector<size_t>& path) {
    path.clear();
    for (const GameObject* o = &object; o != &root; o = o->parent()) {
        const GameObject* parent = o->parent();
        if (!parent) return false;
        auto& kids = parent->children();
        size_t i = 0;
        while (i < kids.size() && kids[i].get() != o)
            ++i;
        if (i == kids.size()) return false;
        path.push_back(i);
    }
    std::reverse(path.begin(), path.end());
    return true;
}

GameObject* Follow(GameObject& root, const std::vector<size_t>& path) {
    GameObject* o = &root;
    for (size_t i : path) {
        if (i >= o->children().size()) return nullptr;
        o = o->children()[i].get();
    }
    return o;
}

}  // namespace

GenericComponentManager::GenericComponentManager(GameObject& object, const Plane& plane,
                                                 const std::vector<Collider*>& colliders)
    : _object(&object), _plane(plane) {
    for (Collider* c : colliders)
        _colliders.emplace_back(c);
}

void GenericComponentManager::BuildPieceColliders(GameObject& original, GameObject& piece,
                                                  const std::vector<PieceMesh>& meshes) {
    std::vector<size_t> path;
    for (auto& ref : _colliders) {
        Collider* source = ref.get();
        if (!source || !PathTo(original, source->gameObject(), path)) continue;
        GameObject* target = Follow(piece, path);
        if (!target) continue;
        // The copy of the collider sits at the same place in the same object's list.
        auto sourceList = source->gameObject().GetComponents<Collider>();
        auto targetList = target->GetComponents<Collider>();
        size_t index =
            size_t(std::find(sourceList.begin(), sourceList.end(), source) - sourceList.begin());
        if (index >= targetList.size()) continue;
        Collider* copy = targetList[index];
        const PieceMesh* entry = nullptr;
        for (auto& m : meshes)
            if (m.object == target) entry = &m;
        // A renderer that lay wholly on this side keeps its whole mesh, so its collider
        // still fits it and stays as it is.
        if (!entry && target->GetComponent<MeshRenderer>()) continue;
        const SliceMesh* mesh = entry ? entry->mesh : nullptr;
        if (mesh && !mesh->positions.empty()) {
            auto* hull = target->AddComponent<ConvexHullCollider>();
            hull->CopySettingsFrom(*copy);
            // Only the points the piece's triangles use; the hull needs no duplicates.
            std::vector<glm::vec3> points;
            for (auto& sub : mesh->subMeshes)
                for (uint32_t i : sub)
                    points.push_back(mesh->positions[i]);
            auto less = [](glm::vec3 a, glm::vec3 b) {
                return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
            };
            std::sort(points.begin(), points.end(), less);
            points.erase(std::unique(points.begin(), points.end()), points.end());
            hull->points = std::move(points);
        }
        copy->SetEnabled(false);
        if (Scene* scene = target->scene()) scene->Destroy(copy);
    }
}

}  // namespace engine
