#include "engine/slicing/SliceableBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

class PlainSliceable : public SliceableBase {
  public:
    static void Describe(SchemaBuilder<PlainSliceable>& s) { DescribeBase(s); }
};
RAILLEAP_COMPONENT(PlainSliceable);

std::weak_ptr<const Mesh> MeshOf(GameObject& piece) {
    return piece.GetComponent<MeshRenderer>()->ResolveMesh()->weak_from_this();
}

// Pieces hold their meshes themselves: the library gains nothing however often things are
// cut, a copy of a piece keeps drawing its mesh after the piece is gone, and once a level's
// objects are destroyed every piece's mesh is freed.
TEST(SliceableBase, PiecesMeshesLiveWithThePiecesAndNoLonger) {
    Scene scene;
    GameObject* box = scene.CreateGameObject("Box");
    box->AddComponent<MeshRenderer>()->mesh.primitive = PrimitiveType::Box;
    auto* sliceable = box->AddComponent<PlainSliceable>();
    ASSERT_NE(box->GetComponent<MeshRenderer>()->ResolveMesh(), nullptr);
    const size_t library = MeshLibrary::MeshCount();

    std::vector<std::weak_ptr<const Mesh>> meshes;
    SliceResult first;
    sliceable->Slice(Plane::FromPointNormal({0, 0.1f, 0}, {0, 1, 0}),
                     [&](const SliceResult& r) { first = r; });
    ASSERT_TRUE(first.sliced);
    scene.Tick(1.0 / 60.0);
    for (GameObject* piece : {first.negative.get(), first.positive.get()})
        meshes.push_back(MeshOf(*piece));
    // The upper piece cut again, across.
    SliceResult second;
    first.positive->GetComponent<PlainSliceable>()->Slice(
        Plane::FromPointNormal({0.2f, 0, 0}, {1, 0, 0}), [&](const SliceResult& r) { second = r; });
    ASSERT_TRUE(second.sliced);
    scene.Tick(1.0 / 60.0);
    for (GameObject* piece : {second.negative.get(), second.positive.get()})
        meshes.push_back(MeshOf(*piece));
    EXPECT_EQ(MeshLibrary::MeshCount(), library);
    EXPECT_TRUE(meshes[1].expired()) << "the piece cut again is gone, and its mesh with it";

    // A copy shares its piece's mesh and outlives the piece.
    GameObject* copy = Instantiate(*second.negative);
    const Mesh* shared = copy->GetComponent<MeshRenderer>()->ResolveMesh();
    EXPECT_EQ(shared, meshes[2].lock().get());
    scene.Destroy(second.negative.get());
    scene.Tick(1.0 / 60.0);
    EXPECT_FALSE(meshes[2].expired());
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->ResolveMesh(), shared);

    for (auto& root : scene.roots())
        scene.Destroy(root.get());
    scene.Tick(1.0 / 60.0);
    for (size_t i = 0; i < meshes.size(); ++i)
        EXPECT_TRUE(meshes[i].expired()) << "piece " << i;
}

}  // namespace
}  // namespace engine
