#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "support/PictureProbe.h"
#include "support/ProgramRun.h"
#include "support/ScreenshotRig.h"

#if RAILLEAP_NATIVE_TESTS  // draws with a GL driver
// Renders the game's scenes offscreen at the phone's 720 x 1280 and reads colours at pixels
// where the camera should put the island, the queue, the train and the sea. Ranges are
// loose on purpose: the probes check what is where, not the exact shade.
namespace {

namespace fs = std::filesystem;

using testing_support::Box;
using testing_support::IsPersonOutfit;
using testing_support::IsSafeGreen;
using testing_support::Picture;
using testing_support::Reads;
using testing_support::Rgb;
using testing_support::Share;
constexpr int kWidth = testing_support::kPictureWidth, kHeight = testing_support::kPictureHeight;
using testing_support::Describe;

// What a colour reads as to a player.
bool IsSea(Rgb c) {
    return c.b > 200 && c.b > c.r + 100 && c.g > 120 && c.g < c.b - 30;
}
bool IsGrass(Rgb c) {
    return c.g > 170 && c.g > c.r + 50 && c.g > c.b + 80;
}
bool IsTrapYellow(Rgb c) {
    return c.r > 200 && c.g > 150 && c.b < 90;
}
bool IsKillRed(Rgb c) {
    return c.r > 170 && c.g < 90 && c.b < 100;
}

class Screenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(engine::Resources::SetRoot(fs::path(RAILLEAP_SOURCE_DIR) / "resources"));
        std::string error;
        ASSERT_TRUE(rig.Open(error)) << "no GLES 3 context: " << error;
    }
    void TearDown() override {
        rig.Close();
        engine::Resources::SetRoot({});
    }

    // Advances the scene's effects a frame and draws it, the second time watched.
    Picture Shoot(engine::Scene& scene, const std::string& name) {
        rig.renderer().Advance(scene, 1.0f / 60.0f);
        rig.Shoot(scene, name.c_str(), 2);
        return rig.picture();
    }

    testing_support::ScreenshotRig rig;
};

// The preview scene holds the level's layout with every model placed; seen through the game
// camera's pose it must show the sea above, the train across the upper third and the queue
// on the island running down from the landing line.
TEST_F(Screenshot, GameCameraFramesTheQueueTheTrainAndTheSea) {
    engine::Scene scene;
    engine::SceneLoader::Load(scene, "Scenes/ArtPreview");
    // Take the game scene's framing, so the probes hold the game to this layout.
    const auto game = engine::SceneLoader::Read("Scenes/Game");
    const engine::GameObject *vcam = nullptr, *main = nullptr;
    for (const auto& root : game) {
        if (root->name == "CM MainVCAM") vcam = root.get();
        if (root->name == "Main Camera") main = root.get();
    }
    ASSERT_TRUE(vcam && main);
    engine::GameObject* camera = scene.FindWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    camera->transform().localPosition = vcam->transform().localPosition;
    camera->transform().localRotation = vcam->transform().localRotation;
    camera->GetComponent<engine::Camera>()->fieldOfView =
        main->GetComponent<engine::Camera>()->fieldOfView;
    scene.Tick(1.0 / 60.0);
    const Picture p = Shoot(scene, "GameFraming");

    struct Probe {
        const char* what;
        Box box;
        Reads reads;
        double atLeast;  // share of the box
    } probes[] = {
        {"sea at the top", {300, 60, 420, 160}, IsSea, 0.9},
        {"sea top right", {620, 160, 710, 260}, IsSea, 0.9},
        {"grass below the queue", {340, 1110, 460, 1190}, IsGrass, 0.9},
        {"a safe wagon at the landing line", {140, 415, 360, 475}, IsSafeGreen, 0.3},
        {"the trap wagon coming", {420, 340, 680, 460}, IsTrapYellow, 0.2},
        {"the kill wagon gone past", {0, 430, 80, 560}, IsKillRed, 0.2},
        {"first of the queue", {280, 500, 340, 545}, IsPersonOutfit, 0.1},
        {"second", {305, 570, 355, 615}, IsPersonOutfit, 0.1},
        {"third", {335, 650, 385, 700}, IsPersonOutfit, 0.1},
        {"fourth", {365, 745, 420, 800}, IsPersonOutfit, 0.1},
        {"fifth", {400, 850, 460, 905}, IsPersonOutfit, 0.1},
        {"last", {440, 985, 500, 1040}, IsPersonOutfit, 0.1},
    };
    for (const Probe& probe : probes) {
        const Box& b = probe.box;
        EXPECT_GE(Share(p, b, probe.reads), probe.atLeast)
            << probe.what << ": the box's centre is "
            << Describe(p.At((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2));
    }
    // The wagon kinds differ at a glance: no box of one kind reads as another's colour.
    EXPECT_LT(Share(p, {420, 340, 680, 460}, IsKillRed), 0.02);
    EXPECT_LT(Share(p, {0, 430, 80, 560}, IsTrapYellow), 0.02);
}

// The game itself, as `railleap --screenshot` draws it: the first level on the main menu
// with its train running, seen through the game camera.
class GameScreenshot : public testing_support::ProgramTest {
  protected:
    GameScreenshot() : ProgramTest("screenshot") {}
};

TEST_F(GameScreenshot, FirstLevelShowsTheQueueOnTheIslandTheTrainAndTheSea) {
    Run run;
    const engine::Sprite picture = RunScreenshot("--at 1.5 --seed 1", run);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, kHeight);
    const Picture p{picture.pixels};
    testing_support::ScreenshotRig::Keep("GameLevel", {kWidth, kHeight}, p.rgba);
    // Wagons move, so the train's band is asked for wagon colours somewhere along it.
    auto wagons = [](Rgb c) { return IsSafeGreen(c) || IsTrapYellow(c) || IsKillRed(c); };
    // The camera frames the play: the track across the middle, the room for the leaps above
    // it and the queue on the island below, down to the bottom of the screen.
    EXPECT_GE(Share(p, {0, 520, 720, 700}, wagons), 0.15) << "no train along the track";
    EXPECT_GE(Share(p, {300, 60, 420, 160}, IsSea), 0.9) << "no sea at the top";
    EXPECT_GE(Share(p, {120, 960, 260, 1060}, IsGrass), 0.9) << "no island beside the queue";
    EXPECT_GE(Share(p, {280, 680, 480, 1240}, IsPersonOutfit), 0.01) << "no queue on the island";
    EXPECT_GE(Share(p, {380, 1120, 480, 1240}, IsPersonOutfit), 0.01)
        << "the queue's end is cut off";
}

}  // namespace
#endif
