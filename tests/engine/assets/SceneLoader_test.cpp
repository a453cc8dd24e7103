/*
 * Loads scenes from prefab files and inline JSON, then checks the Scene and the call log kept by
 * AssetProbe. A good scene is built whole, with references resolved across roots and Awake run
 * before any Start. A bad one throws and leaves the root list, the live object count and the log
 * as they were.
 */
#include "engine/assets/SceneLoader.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetProbe.h"
#include "engine/assets/LoadError.h"

namespace {

using asset_test::AssetProbe;

class SceneLoaderTest : public asset_test::FixtureRootTest {};

TEST_F(SceneLoaderTest, BuildsEveryObjectThenWakesThemBeforeAnyStart) {
    engine::Scene scene;
    auto roots = engine::SceneLoader::Load(scene, "Prefabs/Scene");
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(scene.roots().size(), 2u);
    // A reference across roots resolves.
    auto* probe = roots[0]->GetComponent<AssetProbe>();
    EXPECT_EQ(probe->first.get(), roots[1]->children()[0].get());
    EXPECT_EQ(AssetProbe::Calls(), std::vector<std::string>{"Managers.Awake"});
    // Load has already run Awake; Start waits for the first Tick.
    scene.Tick(1.0f / 60);
    EXPECT_EQ(AssetProbe::Calls(), (std::vector<std::string>{"Managers.Awake", "Managers.Start"}));
}

TEST_F(SceneLoaderTest, AMalformedSceneLeavesTheSceneAsItWas) {
    engine::Scene scene;
    scene.CreateGameObject("Before");
    size_t live = engine::Object::LiveCount();
    // The first root is valid and carries a probe, so a partial load would show up as an extra
    // root, a live object or a logged Awake.
    const char* bad = R"({"roots": [
        {"name": "Fine", "components": [{"type": "AssetProbe"}]},
        {"name": "Broken", "components": [{"type": "AssetProbe", "first": "Fine/Missing"}]}]})";
    try {
        engine::SceneLoader::LoadText(scene, bad, "s.json");
        ADD_FAILURE() << "no error";
    } catch (const engine::LoadError& e) {
        EXPECT_EQ(e.objectPath(), "Broken");
        EXPECT_EQ(e.field(), "AssetProbe.first");
    }
    EXPECT_EQ(scene.roots().size(), 1u);
    EXPECT_EQ(engine::Object::LiveCount(), live);
    EXPECT_TRUE(AssetProbe::Calls().empty());
    EXPECT_THROW(engine::SceneLoader::Load(scene, "Prefabs/NoScene"), engine::FileNotFoundError);
}

}  // namespace
