#include "game/core/RootManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/JsonDocument.h"
#include "engine/core/Log.h"
#include "game/audio/AudioManager.h"
#include "game/characters/CharMovement.h"
#include "game/core/AnimationManager.h"
#include "game/core/GameWorld.h"

namespace game {
namespace {

using testing::GameWorld;

class RootManagerTest : public GameWorld {
  protected:
    void SetUp() override {
        GameWorld::SetUp();
        previous = engine::Log::SetSink([this](std::string_view m) { errors.emplace_back(m); });
    }
    void TearDown() override {
        GameWorld::TearDown();
        engine::Log::SetSink(previous);
    }

    // The game scene without the component of this type, loaded and reported as the game
    // loads it.
    void LoadWithout(const std::string& type) {
        auto doc = engine::JsonDocument::Read("Scenes/Game", engine::AssetKind::Scene);
        ASSERT_TRUE(doc);
        for (auto& root : (*doc)["roots"]) {
            if (!root.contains("components")) continue;  // scenery has none
            auto& components = root["components"];
            for (size_t i = 0; i < components.size(); ++i)
                if (components[i]["type"] == type) components.erase(i--);
        }
        scene = std::make_unique<engine::Scene>();
        engine::SceneLoader::LoadText(*scene, doc->dump(), "Scenes/Game.json");
        managers().ReportMissing("Scenes/Game");
    }

    engine::Log::Sink previous;
    std::vector<std::string> errors;
};

TEST_F(RootManagerTest, HandlesReadAsEmptyOnceTheirManagerIsDestroyed) {
    Load();
    Play();
    engine::Ref<CharMovement> person = gm().playerChars.at(1)->GetComponent<CharMovement>();
    ASSERT_TRUE(person && person->gameplayManager);
    scene->Destroy(&gm().gameObject());
    Frames(1);
    EXPECT_FALSE(managers().gameplayManager);
    EXPECT_FALSE(person->gameplayManager);

    // The step still takes its default time (0.075 s) and reaches its place.
    const glm::vec3 to = person->transform().localPosition + glm::vec3(0.0f, 0.0f, 1.0f);
    person->StepForward(to, true);
    Frames(5);
    EXPECT_NEAR(person->transform().localPosition.z, to.z, 1e-4f);
    person->Die(false, 20.0f, false);  // counted by nobody
    Frames(1);
}

// Two game scenes side by side: each behaviour reaches its own scene's managers, and a
// scene that goes takes only its own with it.
TEST_F(RootManagerTest, TwoScenesNeverShareManagers) {
    Load();
    auto second = std::make_unique<engine::Scene>();
    engine::SceneLoader::Load(*second, "Scenes/Game");
    second->Tick(kFrame);
    Frames(1);
    RootManager& first = managers();
    RootManager& other = RootManager::Of(*second);
    ASSERT_TRUE(first.Missing().empty());
    ASSERT_TRUE(other.Missing().empty());
    EXPECT_NE(first.gameplayManager, other.gameplayManager);
    EXPECT_EQ(first.gameplayManager->gameObject().scene(), scene.get());
    EXPECT_EQ(other.gameplayManager->gameObject().scene(), second.get());
    EXPECT_EQ(first.uiManager->gameplayManager, first.gameplayManager);
    EXPECT_EQ(other.uiManager->gameplayManager, other.gameplayManager);

    second.reset();
    EXPECT_TRUE(first.Missing().empty()) << "the first scene keeps every manager";
    Frames(1);
}

// Each manager in turn is left out of the game scene: the load names it in one line, and a
// session of play, a win and a loss go on without it.
TEST_F(RootManagerTest, AMissingManagerIsReportedAtLoadAndPlayGoesOn) {
    for (const char* type : {"LevelManager", "GUIManager", "AudioManager", "GameplayManager",
                             "AnimationManager", "ShopManager", "BestAdManager"}) {
        SCOPED_TRACE(type);
        errors.clear();
        scene.reset();
        LoadWithout(type);
        std::vector<std::string> named;
        for (const auto& e : errors)
            if (e.find("no " + std::string(type)) != std::string::npos) named.push_back(e);
        ASSERT_EQ(named.size(), 1u);
        EXPECT_NE(named[0].find("Scenes/Game"), std::string::npos) << named[0];
        EXPECT_EQ(managers().Missing(), std::vector<std::string_view>{type});

        Frames(40);
        GameplayManager* gameplay = managers().gameplayManager.get();
        if (gameplay) gameplay->StartGame();
        const size_t waiting = gameplay ? gameplay->playerChars.size() : 0;
        const bool started = gameplay && gameplay->gameState == GameState::InGame;
        Hold();
        Frames(60);
        Release();
        // Without the deferred calls' manager the queue still moves: a held second sends
        // several people off, not only the first.
        if (started && waiting > 1) {
            EXPECT_LT(gameplay->playerChars.size() + 1, waiting);
        }
        if (gameplay && !gameplay->playerChars.empty())
            if (auto* m = gameplay->playerChars.back()->GetComponent<CharMovement>())
                m->Die(false, 20.0f, false);
        if (gameplay) gameplay->RunWinStage();
        if (gameplay) gameplay->Die();
        Frames(90);
    }
}

}  // namespace
}  // namespace game
