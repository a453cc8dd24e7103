#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/services/Analytics.h"
#include "engine/services/EventTrace.h"
#include "engine/services/RecordingAnalyticsSink.h"
#include "engine/store/MemoryStore.h"
#include "game/core/RootManager.h"
#include "game/data/PlayerPreferences.h"
#include "game/play/GameplayManager.h"
#include "game/play/LevelManager.h"
#include "game/ui/GUIManager.h"

namespace game::testing {

// The real game scene on an in-memory store, with the trace and the analytics reports
// recorded. Frames are 1/60 s. Prepare the store in `store` before calling Load.
class GameWorld : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        PlayerPreferences::DropInstance();
        PlayerPreferences::UseStore(store);
        engine::Random::Seed(1);
        engine::Analytics::SetSink(reports);
        engine::EventTrace::SetSink(
            [this](std::string_view line) { trace.push_back(nlohmann::json::parse(line)); });
    }
    void TearDown() override {
        scene.reset();
        engine::EventTrace::SetSink(nullptr);
        engine::Analytics::SetSink(nullptr);
        PlayerPreferences::DropInstance();
    }

    // Loads the game scene and runs the frames up to the first level's set-up.
    void Load() {
        scene = std::make_unique<engine::Scene>();
        engine::SceneLoader::Load(*scene, "Scenes/Game");
        managers().ReportMissing("Scenes/Game");
        Frames(2);
    }
    // Runs frames until the interface has settled on its main menu (the level map's
    // entrance), at most two seconds.
    void UntilMainMenu() {
        for (int i = 0; i < 120 && ui().guiActiveState != UIState::MainMenu; ++i)
            Frames(1);
        ASSERT_EQ(ui().guiActiveState, UIState::MainMenu);
        ASSERT_FALSE(ui()._isTransition);
    }
    // From the loaded scene to play: main menu, then StartGame.
    void Play() {
        UntilMainMenu();
        gm().StartGame();
        ASSERT_EQ(gm().gameState, GameState::InGame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene->Tick(kFrame);
    }
    long long frame() const { return scene->clock().frameCount; }
    void Hold() { scene->input().FeedPointerDown({360, 640}); }
    void Release() { scene->input().FeedPointerUp({360, 640}); }

    // The registry of this world's own scene.
    RootManager& managers() const { return RootManager::Of(*scene); }
    GameplayManager& gm() const { return *managers().gameplayManager; }
    GUIManager& ui() const { return *managers().uiManager; }
    LevelManager& lm() const { return *managers().levelManager; }
    PlayerPreferences& prefs() const { return PlayerPreferences::Instance(); }

    // The trace's events of one name, oldest first.
    std::vector<nlohmann::json> Events(const std::string& name) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : trace)
            if (e["event"] == name) out.push_back(e);
        return out;
    }

    std::shared_ptr<engine::MemoryStore> store = std::make_shared<engine::MemoryStore>();
    std::shared_ptr<engine::RecordingAnalyticsSink> reports =
        std::make_shared<engine::RecordingAnalyticsSink>();
    std::vector<nlohmann::json> trace;
    std::unique_ptr<engine::Scene> scene;
};

}  // namespace game::testing
