/*
 * Checks path building, loads by kind and folder loads against a small tree of fixture assets. A
 * missing asset throws FileNotFoundError, whose text is compared in full: prefabs and materials
 * give the bare message, while sound clips put the path in front. The last test lets such an error
 * escape from a component's Update and checks the line that the engine logs for it.
 */
#include "game/data/ResourceLoader.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <functional>

#include "engine/assets/AssetProbe.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace {

using game::ResourceLoader;

class ResourceLoaderTest : public asset_test::FixtureRootTest {};

// Hands back the text of the missing-file error. An exception of another type passes through and
// fails the test, and a load that succeeds gives "(no error)", which no check expects.
template <class F>
std::string MissingText(F load) {
    try {
        load();
    } catch (const engine::FileNotFoundError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST_F(ResourceLoaderTest, MissingAssetsRaiseTheExactTexts) {
    const std::string message = "...no file found - please check the configuration";
    EXPECT_EQ(ResourceLoader::NoFileMessage, message);
    EXPECT_EQ(MissingText([] { ResourceLoader::LoadPrefab(ResourceLoader::LevelPath(13)); }),
              message);
    EXPECT_EQ(MissingText([] { ResourceLoader::LoadMaterial("Materials/Blue"); }), message);
    EXPECT_EQ(MissingText([] { ResourceLoader::LoadAudioClip("Sounds/Nope"); }),
              "Sounds/Nope" + message);
    // Another kind at the path, or a path that leaves the root, is missing too.
    EXPECT_EQ(MissingText([] { ResourceLoader::LoadMaterial("Prefabs/UI/X"); }), message);
    EXPECT_EQ(MissingText([] { ResourceLoader::LoadPrefab("Materials/Red"); }), message);
    // Sounds/Beep itself loads in the next test, but with "../root/" in front it must fail, and
    // the error repeats the path as it was given.
    EXPECT_EQ(MissingText([] { ResourceLoader::LoadAudioClip("../root/Sounds/Beep"); }),
              "../root/Sounds/Beep" + message);
    EXPECT_EQ(MissingText([] { ResourceLoader::LoadPrefab("/etc/passwd"); }), message);
}

TEST_F(ResourceLoaderTest, LoadsEachKindByPath) {
    EXPECT_EQ(ResourceLoader::LevelPath(12), "Prefabs/Levels/Level12");
    auto level = ResourceLoader::LoadPrefab(ResourceLoader::LevelPath(12));
    EXPECT_EQ(level.path(), "Prefabs/Levels/Level12");
    EXPECT_EQ(level->name, "Level12");
    EXPECT_EQ(ResourceLoader::LoadPrefab(std::string(ResourceLoader::DeathMarkPath))->tag,
              "EnemyDeathCount");
    EXPECT_EQ(ResourceLoader::LoadMaterial("Materials/Red")->shader, "Standard");
    EXPECT_EQ(ResourceLoader::LoadAudioClip("Sounds/Beep")->channels, 1);

    auto flags = ResourceLoader::LoadFlagIcons();
    ASSERT_EQ(flags.size(), 2u);
    // Flags and hats are checked by position, so a folder load has to give its assets in a steady
    // order.
    EXPECT_EQ(flags[0].path(), "Canvas/Flags/a_red");
    auto hats = ResourceLoader::LoadHatObjects();
    ASSERT_EQ(hats.size(), 2u);
    EXPECT_EQ(hats[1]->name, "Crown");
}

TEST_F(ResourceLoaderTest, FolderLoadsFailOnlyWhenTheFolderIsNotThere) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that go on at the same time out of each other's folder.
    // Clearing it first removes what an earlier process with the same id may have left.
    fs::path scratch =
        fs::temp_directory_path() / ("railleap_loader_" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    // Only the flags folder is made. Being there but empty it gives an empty list, whereas the
    // absent hats folder is an error.
    fs::create_directories(scratch / "Canvas/Flags");
    ASSERT_TRUE(engine::Resources::SetRoot(scratch));
    EXPECT_TRUE(ResourceLoader::LoadFlagIcons().empty());
    EXPECT_EQ(MissingText([] { ResourceLoader::LoadHatObjects(); }),
              std::string(ResourceLoader::NoFileMessage));
    fs::remove_all(scratch);
}

// The game's text stays exact; the log line of the callback it ends adds what was missing.
TEST_F(ResourceLoaderTest, TheLogLineOfAMissingResourceNamesItsKindAndPath) {
    // Runs the case's load from a callback that the engine calls, so the exception has to be
    // caught and logged by the engine and not by the test.
    struct Loader : engine::Behaviour {
        std::function<void()> load;
        void Update() override { load(); }
    };
    const std::string message(ResourceLoader::NoFileMessage);
    const struct {
        std::function<void()> load;
        std::string line;
    } cases[] = {
        {[] { ResourceLoader::LoadPrefab("Prefabs/UI/Nope"); },
         message + " (missing template \"Prefabs/UI/Nope\")"},
        {[] { ResourceLoader::LoadMaterial("Materials/Blue"); },
         message + " (missing material \"Materials/Blue\")"},
        {[] { ResourceLoader::LoadAudioClip("Sounds/Nope"); },
         "Sounds/Nope" + message + " (missing sound clip \"Sounds/Nope\")"},
    };
    for (const auto& c : cases) {
        engine::Scene scene;
        scene.CreateGameObject("L")->AddComponent<Loader>()->load = c.load;
        std::vector<std::string> errors;
        auto old = engine::Log::SetSink([&](std::string_view m) { errors.emplace_back(m); });
        scene.Tick(1.0 / 60);
        // The old sink goes back before the checks, because an ASSERT that fails leaves the
        // function and the lambda refers to a local list.
        engine::Log::SetSink(old);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], "Update of L: " + c.line);
    }
}

}  // namespace
