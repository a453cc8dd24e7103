#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/slicing/Plane.h"
#include "engine/slicing/SliceMesh.h"

namespace engine {

// Tells the slice operation which colliders of an object to split. The operation cuts the
// meshes; the manager then remakes, on each piece, the colliders it was given.
class SliceComponentManager {
  public:
    virtual ~SliceComponentManager() = default;
    // `original` is the object being cut, `piece` one of its two copies (same tree shape),
    // `meshes` the cut mesh of each renderer-bearing object of the piece, in the piece's
    // objects' own space, keyed by that object (nullptr when none fell on this side).
    struct PieceMesh {
        GameObject* object;
        const SliceMesh* mesh;
    };
    virtual void BuildPieceColliders(GameObject& original, GameObject& piece,
                                     const std::vector<PieceMesh>& meshes) = 0;
};

// The manager for ordinary objects: each collider it was given is replaced, on each piece, by
// a convex hull around that piece's mesh on the collider's object (keeping its trigger flag,
// friction and bounciness); a collider whose object has no mesh on that side is dropped, and
// one whose renderer lay wholly on that side is kept as it is.
class GenericComponentManager : public SliceComponentManager {
  public:
    GenericComponentManager(GameObject& object, const Plane& plane,
                            const std::vector<Collider*>& colliders);
    void BuildPieceColliders(GameObject& original, GameObject& piece,
                             const std::vector<PieceMesh>& meshes) override;

    const Plane& plane() const { return _plane; }

  private:
    Ref<GameObject> _object;
    Plane _plane;
    std::vector<Ref<Collider>> _colliders;
};

}  // namespace engine
