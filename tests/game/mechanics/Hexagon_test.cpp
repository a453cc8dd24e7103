/*
 * Builds hexagon fields in a bare scene, steps them at 60 frames per second and checks where the
 * tiles stand and how a touched one decays, falls and may rise again. The tests run two frames
 * after MakeField before they look for tiles. Times are given as frame counts: 30 frames cover the
 * decay of 0.5 s and 60 cover one second of falling or rising.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "game/mechanics/HexagonController.h"
#include "game/mechanics/HexagonField.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;

constexpr Color kBase{0, 0, 1, 1}, kOutline{1, 1, 1, 1}, kTouched{1, 0, 0, 1};

// A prism 1 across its corners (along x) with an "InnerSize" box 0.75 deep.
engine::Asset<GameObject> TilePrefab() {
    auto root = std::make_shared<GameObject>("Hexagon");
    auto* r = root->AddComponent<engine::MeshRenderer>();
    r->mesh.primitive = engine::PrimitiveType::HexPrism;
    r->materials.resize(2);
    root->AddComponent<HexagonController>();
    auto inner = std::make_unique<GameObject>("InnerSize");
    auto* box = inner->AddComponent<engine::MeshRenderer>();
    box->mesh.primitive = engine::PrimitiveType::Box;
    // With a hexagonSize of 2 the depth of 0.75 becomes 1.5, the figure from which the distance
    // between rows follows.
    box->mesh.size = {0.5f, 0.1f, 0.75f};
    root->AddChild(std::move(inner));
    return engine::Asset<GameObject>("Test/Hexagon", root);
}

class HexWorld : public ::testing::Test {
  protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.Tick(1.0 / 60.0);
    }

    // The values are set before the first Tick, and a caller can still change one through the
    // returned reference, as the regeneration test does. The scene owns the field.
    HexagonField& MakeField(int size, float padding = 0.0f) {
        GameObject* go = scene.CreateGameObject("Field");
        go->transform().localPosition = {5, 5, 5};  // not added to the tiles' places
        auto* f = go->AddComponent<HexagonField>();
        f->hexagonPrefab = TilePrefab();
        f->fieldSize = size;
        f->hexagonSize = 2.0f;
        f->hexagonHeight = 0.4f;
        f->hexagonPadding = padding;
        f->baseColor = kBase;
        f->outlineColor = kOutline;
        f->touchedColor = kTouched;
        f->hexagonDecayTime = 0.5f;
        f->regenTime = 3.0f;
        return *f;
    }

    // Searches the whole scene and not just the field, in hierarchy order; the layout test pairs
    // tiles with places by that order.
    std::vector<HexagonController*> Tiles() {
        std::vector<HexagonController*> out;
        for (auto& root : scene.roots())
            for (auto* t : root->GetComponentsInChildren<HexagonController>(true))
                out.push_back(t);
        return out;
    }

    engine::Scene scene;
};

TEST_F(HexWorld, LaysOutOffsetRowsCentredOnTheOrigin) {
    // For size 2 the columns are W + padding = 2.5 apart and the rows D + padding = 2 apart. The
    // first row is centred, at x = -1.25 and 1.25, and the second is shifted by W / 2 = 1 to -0.25
    // and 2.25. The height is -H / 2 = -0.2. A size of zero or less gives no tiles.
    struct Case {
        int size;
        std::vector<glm::vec3> places;
    };
    // W = 2 (corner to corner), D = 1.5 (InnerSize), H = 0.4, padding 0.5.
    const Case cases[] = {
        {1, {{0, -0.2f, 0}}},
        {2,
         {{-1.25f, -0.2f, -1.0f},
          {1.25f, -0.2f, -1.0f},
          {-0.25f, -0.2f, 1.0f},
          {2.25f, -0.2f, 1.0f}}},
        {0, {}},
        {-3, {}},
    };
    for (const Case& c : cases) {
        for (auto& root : scene.roots())
            scene.Destroy(root.get());
        // One frame lets the destruction take effect, so that the tiles of the previous case are
        // not counted.
        Frames(1);
        MakeField(c.size, 0.5f);
        Frames(2);
        auto tiles = Tiles();
        // Stops the test on a wrong count, because the loop uses the tile's index to look up its
        // place.
        ASSERT_EQ(tiles.size(), c.places.size()) << "size " << c.size;
        for (size_t i = 0; i < tiles.size(); ++i) {
            glm::vec3 at = tiles[i]->transform().position();
            EXPECT_NEAR(at.x, c.places[i].x, 1e-4f) << "size " << c.size << " tile " << i;
            EXPECT_NEAR(at.y, c.places[i].y, 1e-4f);
            EXPECT_NEAR(at.z, c.places[i].z, 1e-4f);
            EXPECT_EQ(tiles[i]->gameObject().parent()->name, "Field");
            EXPECT_EQ(tiles[i]->baseScale, glm::vec3(2.0f, 0.4f, 2.0f));
            EXPECT_EQ(tiles[i]->FaceColor(), kBase);
            EXPECT_EQ(tiles[i]->OutlineColor(), kOutline);
        }
        // The measuring copy is gone either way.
        EXPECT_EQ(scene.roots().size(), 1u);
    }
}

TEST_F(HexWorld, ATouchedTileDecaysFallsAndStaysGoneWithoutRegeneration) {
    MakeField(1);
    Frames(2);
    HexagonController& tile = *Tiles()[0];
    tile.HexagonTouched();
    Frames(15);  // a quarter second into the decay
    Color halfway = tile.FaceColor();
    // Red is 0 in the base colour and 1 in the touched one, so a value strictly between them shows
    // a gradual change.
    EXPECT_GT(halfway.r, 0.0f);
    EXPECT_LT(halfway.r, 1.0f);
    tile.HexagonTouched();  // ignored: the decay goes on as it was
    Frames(15);
    // Had the second touch restarted the decay, the colour would be only halfway again after these
    // 15 frames.
    EXPECT_EQ(tile.FaceColor(), kTouched);
    EXPECT_EQ(tile.OutlineColor(), kBase);
    Frames(60);
    // The fall takes the tile 2.5 down from its resting height of -0.2 while it shrinks to
    // nothing.
    EXPECT_NEAR(tile.transform().position().y, -0.2f - 2.5f, 1e-4f);
    EXPECT_EQ(tile.transform().localScale, glm::vec3(0.0f));
    EXPECT_EQ(tile.FaceColor(), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_TRUE(tile.isTouched);
    // Without regeneration the tile stays marked as touched, so this touch starts no second decay
    // or fall.
    tile.HexagonTouched();
    Frames(120);
    EXPECT_NEAR(tile.transform().position().y, -2.7f, 1e-4f);
    EXPECT_EQ(tile.FaceColor(), (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(HexWorld, ARegeneratingTileTakesItsColoursBackThenRises) {
    MakeField(1).isRegenerating = true;
    Frames(2);
    HexagonController& tile = *Tiles()[0];
    // Counted from the touch, the decay ends at 0.5 s, the fall at 1.5 s, and the rise runs from
    // 3.5 s to 4.5 s. The 3 s of regenTime include the second of falling, which leaves 2 s of
    // waiting at the bottom.
    tile.HexagonTouched();
    Frames(30);  // decay over: the fall begins
    Frames(60);  // one second of fall: colours back, touch accepted again
    // The tile accepts a touch again while it is still at the bottom, well before it rises.
    EXPECT_FALSE(tile.isTouched);
    EXPECT_EQ(tile.FaceColor(), kBase);
    EXPECT_EQ(tile.OutlineColor(), kOutline);
    EXPECT_NEAR(tile.transform().position().y, -2.7f, 1e-4f);
    Frames(2 * 60);  // regenTime (3 s) after the fall began, the rise begins
    // The wider tolerance leaves room for a rise that starts on this very frame.
    EXPECT_NEAR(tile.transform().position().y, -2.7f, 1e-3f);
    Frames(60);
    EXPECT_NEAR(tile.transform().position().y, -0.2f, 1e-4f);
    EXPECT_EQ(tile.transform().localScale, tile.baseScale);
}

}  // namespace
}  // namespace game
