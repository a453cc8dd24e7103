#include "game/mechanics/Sliceable.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Collision.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/slicing/SliceInProgress.h"
#include "game/mechanics/Slicer.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Plane;

// Asks for a second cut of itself while its first is being computed.
class EagerSliceable : public Sliceable {
  public:
    bool markedDuringCut = false;
    static void Describe(engine::SchemaBuilder<EagerSliceable>& s) {
        s.Field<&Sliceable::delayBetweenSlices>("delayBetweenSlices");
    }

  protected:
    engine::SliceData PrepareData(const Plane& plane) override {
        markedDuringCut = engine::SliceInProgress::IsOn(gameObject());
        Slice(plane, 99, {});
        return Sliceable::PrepareData(plane);
    }
};
RAILLEAP_COMPONENT(EagerSliceable);

class SliceWorld : public ::testing::Test {
  protected:
    void SetUp() override { engine::Random::Seed(7); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.Tick(1.0 / 60.0);
    }

    Sliceable& MakeBox(const char* name, glm::vec3 at) {
        GameObject* go = scene.CreateGameObject(name);
        go->transform().localPosition = at;
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->mesh.primitive = engine::PrimitiveType::Box;
        go->AddComponent<engine::BoxCollider>();
        return *go->AddComponent<Sliceable>();
    }

    // Every object now carrying a Sliceable, by generation.
    std::vector<Sliceable*> Sliceables() {
        std::vector<Sliceable*> out;
        for (auto& root : scene.roots())
            for (auto* s : root->GetComponentsInChildren<Sliceable>(true))
                out.push_back(s);
        return out;
    }

    engine::SliceResult CutNow(Sliceable& s, const Plane& plane, int id) {
        engine::SliceResult seen;
        s.Slice(plane, id, [&](const engine::SliceResult& r) { seen = r; });
        return seen;
    }

    engine::Scene scene;
};

TEST_F(SliceWorld, ACutMakesTwoPiecesWithHullsAroundTheirMeshes) {
    Sliceable& box = MakeBox("Box", {2, 0, 0});
    Frames(40);
    engine::Ref<GameObject> original(&box.gameObject());
    engine::SliceResult r = CutNow(box, Plane::FromPointNormal({2, 0.1f, 0}, {0, 1, 0}), 1);
    ASSERT_TRUE(r.sliced);
    EXPECT_FALSE(box.isNextSliceForced);
    Frames(1);
    EXPECT_FALSE(original);
    for (auto [piece, sign] :
         {std::pair{r.negative.get(), -1.0f}, std::pair{r.positive.get(), 1.0f}}) {
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->transform().position(), glm::vec3(2, 0, 0));
        auto* renderer = piece->GetComponent<engine::MeshRenderer>();
        const engine::Mesh* mesh = renderer->ResolveMesh();
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->parts.size(), 2u);  // the box and its cap
        EXPECT_EQ(renderer->materials.size(), 2u);
        // The old box collider is gone; the hull holds exactly the piece's corners.
        EXPECT_EQ(piece->GetComponents<engine::BoxCollider>().size(), 0u);
        auto* hull = piece->GetComponent<engine::ConvexHullCollider>();
        ASSERT_NE(hull, nullptr);
        // Four corners, four points where the cut crosses the edges, four where it crosses
        // the side faces' diagonals.
        EXPECT_EQ(hull->points.size(), 12u);
        for (glm::vec3 p : hull->points) {
            EXPECT_GE(sign * (p.y - 0.1f), -1e-5f);
            EXPECT_TRUE(std::any_of(mesh->vertices.begin(), mesh->vertices.end(),
                                    [&](const engine::Vertex& v) { return v.position == p; }));
        }
        EXPECT_EQ(piece->GetComponent<Sliceable>()->sliceCount, 1);
        EXPECT_EQ(piece->GetComponent<Sliceable>()->sliceId, 1);
    }
}

// A part that lies wholly on one side of the cut goes with that piece collider and all, and
// is dropped, collider and all, from the other.
TEST_F(SliceWorld, APartWhollyOnOneSideKeepsItsColliderOnThatPieceOnly) {
    Sliceable& box = MakeBox("Box", {2, 0, 0});
    GameObject* lid = scene.CreateGameObject("Lid", &box.gameObject());
    lid->transform().localPosition = {0, 3, 0};
    lid->AddComponent<engine::MeshRenderer>()->mesh.primitive = engine::PrimitiveType::Box;
    lid->AddComponent<engine::BoxCollider>();
    Frames(40);
    engine::SliceResult r = CutNow(box, Plane::FromPointNormal({2, 0.1f, 0}, {0, 1, 0}), 1);
    ASSERT_TRUE(r.sliced);
    Frames(1);
    ASSERT_TRUE(r.negative && r.positive);
    auto lidOf = [](GameObject* piece) { return piece->transform().Find("Lid"); };
    ASSERT_NE(lidOf(r.positive.get()), nullptr);
    GameObject& kept = lidOf(r.positive.get())->gameObject();
    EXPECT_EQ(kept.GetComponents<engine::BoxCollider>().size(), 1u)
        << "the whole lid keeps its box";
    EXPECT_NE(kept.GetComponent<engine::MeshRenderer>(), nullptr);
    if (engine::Transform* other = lidOf(r.negative.get())) {
        EXPECT_EQ(other->gameObject().GetComponents<engine::Collider>().size(), 0u)
            << "no lid on this side, so nothing to collide with";
    }
}

TEST_F(SliceWorld, GuardsRefuseRepeatsAndEarlyCutsUntilAnAttemptFails) {
    Sliceable& box = MakeBox("Box", {0, 0, 0});
    Plane across = Plane::FromPointNormal({0, 0, 0}, {1, 0, 0});
    Plane missing = Plane::FromPointNormal({5, 0, 0}, {1, 0, 0});
    // Within the delay after its start the object refuses.
    EXPECT_FALSE(CutNow(box, across, 1).sliced);
    EXPECT_EQ(box.sliceId, 0);
    Frames(31);
    engine::SliceResult first = CutNow(box, across, 1);
    ASSERT_TRUE(first.sliced);
    Frames(1);
    Sliceable& piece = *first.positive->GetComponent<Sliceable>();
    // The piece inherits the id: the same id is refused even after the delay.
    Frames(31);
    // The piece has been falling since; cut it where it is now.
    auto through = [&] { return Plane::FromPointNormal(piece.transform().position(), {0, 1, 0}); };
    EXPECT_FALSE(CutNow(piece, through(), 1).sliced);
    // A plane that misses arms the forced slice, which then ignores id and timing.
    EXPECT_FALSE(CutNow(piece, missing, 2).sliced);
    EXPECT_TRUE(piece.isNextSliceForced);
    engine::SliceResult forced = CutNow(piece, through(), 2);
    EXPECT_TRUE(forced.sliced);
    Frames(10);  // a piece of a piece with a body of its own goes on falling
    EXPECT_EQ(forced.negative->GetComponent<Sliceable>()->sliceCount, 2);
}

TEST_F(SliceWorld, ARequestWhileACutIsRunningIsRefused) {
    GameObject* go = scene.CreateGameObject("Box");
    go->AddComponent<engine::MeshRenderer>()->mesh.primitive = engine::PrimitiveType::Box;
    auto* eager = go->AddComponent<EagerSliceable>();
    Frames(40);
    engine::SliceResult r = CutNow(*eager, Plane::FromPointNormal({0, 0, 0}, {0, 1, 0}), 1);
    EXPECT_TRUE(eager->markedDuringCut);
    ASSERT_TRUE(r.sliced);
    EXPECT_EQ(eager->sliceId, 1);  // the nested request with id 99 changed nothing
    Frames(1);
    // The copies' markers are idle and gone by the end of the frame.
    EXPECT_FALSE(engine::SliceInProgress::IsOn(*r.negative));
    EXPECT_TRUE(r.negative->GetComponents<engine::SliceInProgress>().empty());
}

TEST_F(SliceWorld, ABladeSweepingThroughCutsOncePerPassAndThePiecesFlyAndShrink) {
    Sliceable& box = MakeBox("Box", {0, 0, 0});
    GameObject* blade = scene.CreateGameObject("Blade");
    blade->transform().localPosition = {-3, 0, 0};
    auto* body = blade->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    auto* edge = blade->AddComponent<engine::BoxCollider>();
    edge->isTrigger = true;
    edge->size = {0.1f, 3, 0.1f};
    auto* slicer = blade->AddComponent<Slicer>();
    // Cutting line along the blade's y, travel along x: the plane's normal lies along z.
    Frames(40);
    for (int i = 0; i < 40; ++i) {
        blade->transform().localPosition.x += 0.15f;
        Frames(1);
    }
    auto all = Sliceables();
    ASSERT_EQ(all.size(), 2u);
    for (Sliceable* s : all) {
        EXPECT_EQ(s->sliceCount, 1);
        // The pieces touch the blade too and ask again (new ids), refused by the delay.
        EXPECT_EQ(s->sliceId, all[0]->sliceId);
        EXPECT_LE(s->sliceId, slicer->curSliceId);
        EXPECT_EQ(s->gameObject().tag, "Untagged");
        auto* b = s->gameObject().GetComponent<engine::Rigidbody>();
        ASSERT_NE(b, nullptr);
        EXPECT_GT(glm::length(b->velocity()), 1.0f);
    }
    (void)box;
    // Every piece is gone within 6.8 s of the cut.
    Frames(int(7.0 * 60));
    EXPECT_TRUE(Sliceables().empty());
}

TEST_F(SliceWorld, AStillBladeArmsTheForcedSliceAndMaxedPiecesIgnoreBlades) {
    Sliceable& box = MakeBox("Box", {0, 0, 0});
    GameObject* bladeObject = scene.CreateGameObject("Blade");
    auto* slicer = bladeObject->AddComponent<Slicer>();
    Frames(40);  // the blade has stood still: zero travel, zero normal
    box.GetSlicedBy(*slicer);
    Frames(2);
    EXPECT_TRUE(box.isNextSliceForced);
    EXPECT_EQ(Sliceables().size(), 1u);
    box.sliceCount = box.maxSliceCount;
    bladeObject->transform().localPosition = {0, 0, 1};
    Frames(1);
    box.GetSlicedBy(*slicer);
    Frames(2);
    EXPECT_EQ(Sliceables().size(), 1u);
}

TEST_F(SliceWorld, OnlyACollidersOwnObjectsSliceableCounts) {
    Sliceable& box = MakeBox("Box", {0, 0, 0});
    GameObject* child = scene.CreateGameObject("Handle", &box.gameObject());
    auto* childCollider = child->AddComponent<engine::BoxCollider>();
    GameObject* bladeObject = scene.CreateGameObject("Blade");
    auto* slicer = bladeObject->AddComponent<Slicer>();
    Frames(40);
    bladeObject->transform().localPosition = {0, 0, 1};
    Frames(1);
    engine::Collision touch;
    touch.gameObject = child;
    touch.collider = childCollider;
    slicer->OnTriggerEnter(touch);
    Frames(2);
    EXPECT_EQ(Sliceables().size(), 1u);
    EXPECT_EQ(slicer->curSliceId, 0);
}

}  // namespace
}  // namespace game
