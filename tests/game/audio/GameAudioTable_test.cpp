/*
 * Checks the sound tables of the real Game scene against what the game needs from them: a usable
 * clip for each listed effect, a button whose pitch can be varied, and separate looping tracks for
 * level and menu. The fixture cuts the AudioManager object out of the scene file and loads it
 * alone. It uses the silent backend, so the tests look at entries and channel state instead of at
 * mixed sound.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonDocument.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Scene.h"
#include "game/audio/AudioManager.h"

// The audio manager as the game scene configures it.
namespace {

// Kept by hand: an effect that is not listed here goes unchecked.
const char* const kEffectNames[] = {"Button",   "Jump",    "Good",         "Death",
                                    "LeftF",    "RightF",  "LevelFail",    "LevelSuccess",
                                    "DrumRoll", "GoingUp", "FillComplete", "Bip",
                                    "GreenWin", "Error",   "ShopBought"};

class GameAudioTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The backend comes first, because loading the scene wakes the manager, which sets up its
        // channels.
        engine::AudioEngine::Init(engine::AudioBackendKind::Silent);
        ASSERT_TRUE(engine::Resources::SetRoot(engine::Resources::DefaultRoot()));
        auto doc = engine::JsonDocument::Read("Scenes/Game", engine::AssetKind::Scene);
        ASSERT_TRUE(doc);
        // Only the audio manager's object, so the test hears nothing of the other managers.
        nlohmann::json only = {{"roots", nlohmann::json::array()}};
        for (auto& root : (*doc)["roots"])
            if (root.value("name", "") == "AudioManager") only["roots"].push_back(root);
        ASSERT_EQ(only["roots"].size(), 1u);
        engine::SceneLoader::LoadText(scene, only.dump(), "Scenes/Game.json");
        // The scene owns the manager, so this plain pointer is good for as long as the fixture's
        // scene keeps the object.
        manager = game::RootManager::Current()->audioManager.get();
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override { engine::AudioEngine::Shutdown(); }
    engine::Scene scene;
    game::AudioManager* manager = nullptr;
};

TEST_F(GameAudioTableTest, EveryEffectTheGamePlaysHasAClip) {
    for (const char* name : kEffectNames) {
        SCOPED_TRACE(name);
        // Asserted before the dereference below, so a missing entry fails under its name instead
        // of crashing the run.
        ASSERT_TRUE(manager->FindSfx(name));
        const game::SfxClipsClass& e = *manager->FindSfx(name);
        ASSERT_TRUE(e.audioClip);
        EXPECT_GT(e.audioClip->length(), 0.0);
        EXPECT_GT(e.clipVolume, 0.0f);
        // The shared channel takes each effect's volume, so its effects agree on it.
        if (e.mySource.get() == manager->mainSfxSource()) {
            EXPECT_EQ(e.clipVolume, 1.0f);
        }
    }
}

TEST_F(GameAudioTableTest, ButtonPitchesAreHeard) {
    const game::SfxClipsClass& button = *manager->FindSfx("Button");
    ASSERT_TRUE(button.usingPitch);
    // A random pitch would override the argument, and the exact comparisons below would then fail.
    ASSERT_FALSE(button.randomizePitch);
    for (float pitch : {0.5f, 0.8f, 1.0f, 1.35f}) {
        manager->PlaySfx("Button", pitch, false, 0.5f);
        EXPECT_EQ(button.mySource->pitch(), pitch);
        EXPECT_TRUE(button.mySource->isPlaying());
    }
}

TEST_F(GameAudioTableTest, LevelMusicLoopsAndTheMenuHasItsOwnTrack) {
    ASSERT_TRUE(manager->FindMusic("MainGame"));
    const game::MainSoundsClass& level = *manager->FindMusic("MainGame");
    EXPECT_TRUE(level.soundClip);
    EXPECT_TRUE(level.loop);
    EXPECT_FALSE(level.alwaysOn) << "the level's end fades it out";
    EXPECT_FALSE(level.mainMenuOnly);

    // Found by its flag, so the menu track may have any name. With several such tracks the last
    // one is taken.
    const game::MainSoundsClass* menu = nullptr;
    for (const auto& track : manager->mainSounds)
        if (track.mainMenuOnly) menu = &track;
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->soundClip);
    EXPECT_TRUE(menu->loop);
    EXPECT_FALSE(menu->alwaysOn);

    manager->OnMainMenu();
    EXPECT_TRUE(menu->mySource->isPlaying());
    manager->OnLevelStart();
    EXPECT_TRUE(level.mySource->isPlaying());
}

}  // namespace
