/*
 * Plays the game as a separate process on damaged input and judges it from outside, by exit
 * status, error output, trace and picture. The first test walks a table: for each case it copies
 * the resources afresh, breaks the copy, lets the bot play, then compares the run with the row.
 * The copy and the data folder are shared by the cases, so the fresh copy has to come before the
 * damage and the damage before the run. The second test draws one picture with a bad font file and
 * one without, and compares the two.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/ProgramRun.h"

#if RAILLEAP_NATIVE_TESTS  // starts the game as another program
// The game played by its bot from a copy of its resources with one thing broken: each case
// ends in a clear message and either a refused level, a refused scene or a stated fallback,
// never a crash, a sanitizer report or a run that does not end.
namespace {

namespace fs = std::filesystem;

class BrokenResources : public testing_support::ProgramTest {
  protected:
    BrokenResources() : ProgramTest("broken") {}

    // Undoes the case before. The old copy goes first because a plain recursive copy fails on
    // files that already exist, and the data folder goes so that no saved progress carries over.
    void Fresh() {
        res = dir / "res";
        fs::remove_all(res);
        fs::copy(fs::path(RAILLEAP_SOURCE_DIR) / "resources", res, fs::copy_options::recursive);
        fs::remove_all(dir / "data");
    }
    // Every `from` in the file becomes `to`; there must be one at least.
    void Replace(const std::string& file, const std::string& from, const std::string& to) {
        std::string text = Read(res / file);
        size_t at = text.find(from);
        // A failed assertion returns from this helper only; the case still plays, but the test has
        // already failed.
        ASSERT_NE(at, std::string::npos) << file << " has no " << from;
        // The search goes on behind the inserted text, since `to` may contain `from`: the wagon
        // case puts a longer text that itself starts with "children": [ in its place, and
        // searching from `at` again would never end.
        for (; at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        Overwrite(file, text);
    }
    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // bytes are written before the game starts, and binary mode keeps the PNG's line-end bytes as
    // they are.
    void Overwrite(const std::string& file, const std::string& bytes) {
        std::ofstream(res / file, std::ios::binary) << bytes;
    }
    void Remove(const std::string& file) { ASSERT_TRUE(fs::remove(res / file)) << file; }

    // The bot plays for 20 s; `timeout` ends a run that would never stop (status 124).
    Run Play() {
        // The cases expect status 0 or 1, so a run stopped by the time limit fails on its status.
        return RunProgram(
            "timeout 120 env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null ", RAILLEAP_BINARY,
            "--headless --bot --seconds 20 --seed 1 --resources " + res.string() + " --data-dir " +
                (dir / "data").string() + " --trace " + (dir / "trace.jsonl").string());
    }

    fs::path res;  // the broken copy, in the test's folder
};

// A PNG whose header promises 16,000 x 16,000 pixels: the decoder must refuse it before it
// unpacks a gigabyte.
std::string HugePngHeader() {
    // Lengths are given wherever a literal holds zero bytes, which would otherwise cut the string
    // short.
    std::string png("\x89PNG\r\n\x1a\n", 8);
    png += std::string("\0\0\0\x0d", 4) + "IHDR";
    // 0x3e80 is 62 * 256 + 128 = 16000. Both sides together make 256,000,000 pixels, about 1 GB at
    // four bytes each and far over the 16,777,216 that the expected message names.
    const char side[4] = {0, 0, 0x3e, static_cast<char>(0x80)};  // 16000, big-endian
    png.append(side, 4).append(side, 4);
    png += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');  // RGBA 8-bit, a CRC
    return png + std::string(1000, '\0');
}

TEST_F(BrokenResources, EachIsAClearErrorOrItsFallback) {
    struct Case {
        const char* name;
        // Runs after Fresh, on the intact copy.
        std::function<void()> breakIt;
        // 0 where the game reports the fault and goes on to its end, 1 where it gives up.
        int status;
        // Needs to appear somewhere in the error output, not to be all of it.
        std::string message;
        bool levelSetUp;  // the first level reaches play
    };
    const std::string level = "Prefabs/Levels/Level1.json", scene = "Scenes/Game.json";
    // Shared by the cases in which the level is refused, so those rows also check which template
    // is named.
    const std::string notSetUp = "level template 1 is not set up: Prefabs/Levels/Level1: ";
    const Case cases[] = {
        {"wagon template missing", [&] { Remove("Prefabs/Train/SafeWagon.json"); }, 0,
         notSetUp + "Train: ...no file found - please check the configuration (missing template "
                    "\"Prefabs/Train/SafeWagon\")",
         false},
        {"coin template broken", [&] { Overwrite("Prefabs/Train/Coin.json", "{\"name\": "); }, 0,
         notSetUp + "Train: Prefabs/Train/Coin.json: not valid JSON", false},
        {"wagon model missing", [&] { Remove("Models/SafeWagon.glb"); }, 0,
         "Prefabs/Train/SafeWagon.json: object \"SafeWagon/Look\", field \"template\": no "
         "template at resource path \"Models/SafeWagon\"",
         false},
        {"wagon material missing", [&] { Remove("Materials/SafeWagon.json"); }, 0,
         "no material at resource path \"Materials/SafeWagon\"", false},
        {"wagon holding a train",
         [&] {
             // The new child goes in front of the existing ones, and its trailing comma joins
             // them, so the file stays valid JSON and the fault is the inner Train alone.
             Replace("Prefabs/Train/SafeWagon.json", "\"children\": [",
                     R"("children": [{"name": "Inner", "components": [{"type": "Train",
                         "startWithPlay": false, "cars": [{"kind": "SafeWagon"}]}]}, )");
         },
         0, notSetUp + "Train: Prefabs/Train/SafeWagon holds a Train of its own", false},
        {"person template broken", [&] { Overwrite("Prefabs/Player/Player.json", "{"); }, 0,
         "railleap: error: GameplayManager: Prefabs/Player/Player.json: not valid JSON", true},
        {"deaths without bound",
         [&] { Replace(level, "\"deathCount\": 3", "\"deathCount\": 2147483647"); }, 0,
         "Prefabs/Levels/Level1: LevelSettings.deathCount must be at most 100, not 2147483647; "
         "allowing 100",
         true},
        {"people in a hat",
         [&] {
             Overwrite("Prefabs/Shop/Hats/Hat0.json",
                       R"({"name": "Hat0", "children": [
                           {"name": "A", "template": "Prefabs/Player/Player"},
                           {"name": "B", "template": "Prefabs/Player/Player"}]})");
         },
         0, "ShopManager: Hat \"Cap\" holds a character (Prefabs/Shop/Hats/Hat0); it is left out",
         true},
        {"picture that decodes too large",
         [&] { Overwrite("Canvas/Shop/Hat0.png", HugePngHeader()); }, 1,
         "Canvas/Shop/Hat0.png: PNG decodes to 16000 x 16000 pixels, more than 16777216", false},
        {"damaged sound", [&] { Overwrite("Audio/Music/MainMenu.wav", "not a sound"); }, 0,
         "Audio/Music/MainMenu.wav: not a WAV file; the sound plays nothing", true},
        {"level without people",
         [&] { Replace(level, "\"tag\": \"Player\"", "\"tag\": \"Crowd\""); }, 0,
         notSetUp + "it has no people (objects tagged \"Player\")", false},
        {"level without train",
         [&] {
             // One object tagged Player stays, so that the missing Train is what gets reported and
             // not missing people.
             Overwrite(level,
                       R"({"name": "Level1", "children": [{"name": "P", "tag": "Player"}]})");
         },
         0, notSetUp + "it has no Train", false},
        {"train without wagons",
         [&] {
             // Each kind has to occur in the level, or Replace fails the test.
             for (const char* kind : {"SafeWagon", "TrapWagon", "KillWagon"})
                 Replace(level, std::string("\"kind\": \"") + kind + "\"", "\"kind\": \"None\"");
         },
         0, notSetUp + "Train has no wagon in its cars", false},
        {"catalogue uid twice",
         [&] {
             // The beanie takes uid 0, which an earlier item already has; the later of the two is
             // the one left out.
             Replace(scene, "\"itemUID\": 1, \"itemName\": \"Beanie\"",
                     "\"itemUID\": 0, \"itemName\": \"Beanie\"");
         },
         0, "Hat \"Beanie\" has the uid 0 of an item before it; it is left out", true},
        {"catalogue entry without prefab",
         [&] { Replace(scene, "\"itemPrefab\": \"Prefabs/Shop/Hats/Hat1\", ", ""); }, 0,
         "Hat \"Beanie\" has no itemPrefab; it is left out", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        c.breakIt();
        const Run run = Play();
        EXPECT_EQ(run.status, c.status) << run.errors;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        EXPECT_EQ(run.errors.find("Sanitizer"), std::string::npos) << run.errors;
        // The undefined behaviour sanitizer prints this and by default lets the program run on, so
        // the exit status alone would not show it.
        EXPECT_EQ(run.errors.find("runtime error"), std::string::npos) << run.errors;
        const std::string trace = Read(dir / "trace.jsonl");
        // Checked both ways: a refused level must not reach its setup, and a fallback must.
        EXPECT_EQ(trace.find("\"event\":\"level_setup\"") != std::string::npos, c.levelSetUp);
    }
}

// Drawn (hence the name, which puts it among the tests that open a GL driver): a file given
// as the font that is not one draws the same picture as the game's font, with its message.
TEST_F(BrokenResources, AFontThatIsNotOneFallsBackToTheGamesFontInAScreenshot) {
    const fs::path notAFont = Write("font.ttf", "this is not a font");
    // Each picture gets a data folder of its own, so the first run's saves cannot change the
    // second. Time and seed are the same, which lets the files be compared byte for byte. `font`
    // is appended as it is and so brings its own leading space.
    auto shoot = [&](const std::string& name, const std::string& font) {
        Run run = RunProgram("env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null ", RAILLEAP_BINARY,
                             "--screenshot " + (dir / name).string() + " --at 1 --seed 1" +
                                 " --data-dir " + (dir / ("data-" + name)).string() + font);
        EXPECT_EQ(run.status, 0) << run.errors;
        return std::make_pair(run, Read(dir / name));
    };
    const auto [plain, plainPng] = shoot("plain.png", "");
    const auto [fallback, fallbackPng] = shoot("fallback.png", " --font " + notAFont.string());
    // The run without a font argument must be silent, so the message below comes from the bad
    // file.
    EXPECT_EQ(plain.errors, "");
    EXPECT_NE(fallback.errors.find("interface font: cannot read the font " + notAFont.string() +
                                   "; using the game's font"),
              std::string::npos)
        << fallback.errors;
    // Two pictures that were never written would compare equal.
    ASSERT_FALSE(plainPng.empty());
    // Compared inside EXPECT_TRUE so that a failure does not print the PNG bytes.
    EXPECT_TRUE(plainPng == fallbackPng) << "the fallback draws the game's own text";
}

}  // namespace
#endif
