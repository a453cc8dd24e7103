#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"
#include "game/characters/Enemy.h"
#include "game/characters/PersonFixture.h"
#include "game/characters/ScreenProjection.h"
#include "support/PictureProbe.h"
#include "support/ScreenshotWorld.h"

#if RAILLEAP_NATIVE_TESTS  // draws with a GL driver
// The game's characters in motion, drawn offscreen at the phone's 720 x 1280 through the
// game camera: a person in the air, a person dancing on the safe wagon it reached, a rival
// coming up over the island's edge, and a face with its eyes open and shut. Colours are read
// around the place where the camera puts each figure.
namespace game {
namespace {

using testing_support::Box;
using testing_support::IsPersonOutfit;
using testing_support::IsSafeGreen;
using testing_support::Picture;
using testing_support::Reads;
using testing_support::Rgb;
using testing_support::Share;
constexpr int kHeight = testing_support::kPictureHeight;

// The rivals' coral outfit, under the scene's light.
bool IsRivalOutfit(Rgb c) {
    return c.r > 170 && c.g > 60 && c.g < c.r - 70 && c.b < c.g + 20 && c.b > 30;
}
bool IsEye(Rgb c) {
    return c.r < 70 && c.g < 70 && c.b < 70;
}
bool IsSkin(Rgb c) {
    return c.r > 150 && c.g > 90 && c.r > c.g + 30 && c.r > c.b + 30;
}

class AnimationScreenshot : public testing_support::ScreenshotWorld<testing::PersonWorld> {
  protected:
    // The frame as drawn the second time, watched.
    Picture Shoot(const char* name) { return ScreenshotWorld::Shoot(name, 2); }
    // Where the game camera draws a world point, in pixels from the top left.
    glm::ivec2 Pixel(glm::vec3 world) const {
        glm::vec3 s = WorldToScreenPoint(*scene, world);
        return {int(s.x), kHeight - int(s.y)};
    }
    // A box of half size h around where the camera draws a world point.
    Box Around(glm::vec3 world, int h) const {
        glm::ivec2 c = Pixel(world);
        return {c.x - h, c.y - h, c.x + h, c.y + h};
    }
    static std::string StateOf(engine::GameObject* o) {
        return o->GetComponent<engine::Animator>()->currentStateName();
    }
};

TEST_F(AnimationScreenshot, APersonMidJumpIsDrawnInTheAirInItsJumpPose) {
    Start();
    engine::GameObject* person = gm().playerChars.front().get();
    const glm::vec3 before = person->transform().position();
    Hold();
    Frames(1);
    Release();
    // Early in the 0.5 s arc, while the camera still has the person in the picture.
    for (int i = 0; i < 30 && person->transform().position().y < before.y + 1.5f; ++i)
        Frames(1);
    const glm::vec3 at = person->transform().position();
    EXPECT_GT(at.y, before.y + 1.5f);
    EXPECT_EQ(StateOf(person), "Jump");
    const Picture p = Shoot("PersonMidJump");
    EXPECT_GE(Share(p, Around(at, 30), IsPersonOutfit), 0.08) << "no person where the jump has it";
    // Drawn above the line it stood on, not left behind there.
    EXPECT_LT(Pixel(at).y, Pixel(before).y - 60);
}

TEST_F(AnimationScreenshot, APersonDancesOnTheSafeWagonItReached) {
    Start();
    // A safe wagon waits on the track under the landing line; the jump ends above it and the
    // person drops onto its deck.
    engine::GameObject* first = gm().playerChars.front().get();
    auto prefab = ResourceLoader::LoadPrefab("Prefabs/Train/SafeWagon");
    engine::GameObject* wagon = engine::Instantiate(
        *prefab, {CharMovement::LandingX, prefab->transform().localPosition.y, 0.0f},
        prefab->transform().localRotation);
    engine::GameObject* person = JumpOne();
    ASSERT_EQ(person, first);
    for (int i = 0; i < 120 && Events("saved").empty(); ++i)
        Frames(1);
    ASSERT_EQ(Events("saved").size(), 1u) << "the person never reached the wagon";
    Frames(40);
    ASSERT_EQ(StateOf(person).substr(0, 5), "Dance");
    EXPECT_EQ(person->parent(), wagon);
    const Picture p = Shoot("DanceOnSafeWagon");
    EXPECT_GE(Share(p, Around(person->transform().position(), 25), IsPersonOutfit), 0.1)
        << "no dancer on the wagon";
    EXPECT_GE(
        Share(p, Around(wagon->transform().position() + glm::vec3(0, 0.0f, 1.0f), 25), IsSafeGreen),
        0.25)  // the deck's planks with the dark lines of their outlines between them
        << "no safe wagon under the dancer";
}

// The rival climbs where the game camera does not look, so a camera beside the island
// watches it; its name label is drawn over its head, the flag just left of the name.
TEST_F(AnimationScreenshot, ARivalClimbsWithItsNameAndFlagOverItsHead) {
    store->SetInt("level", 2);
    Load();
    Play();
    engine::GameObject* rival = gm().enemyChars[0].get();
    const float startY = rival->transform().position().y;
    rival->GetComponent<Enemy>()->EnemyStart(1.0f);
    Frames(50);
    ASSERT_EQ(StateOf(rival), "Climb");
    const glm::vec3 at = rival->transform().position();
    EXPECT_GT(at.y, startY + 0.3f);
    EXPECT_LT(at.y, startY + 1.2f);
    engine::GameObject* cam = scene->FindWithTag("MainCamera");
    const glm::vec3 chest = at + glm::vec3(0.0f, 0.8f, 0.0f);
    const glm::vec3 eye = chest + glm::vec3(2.5f, 0.6f, 2.2f);
    cam->transform().SetPosition(eye);
    cam->transform().SetRotation(
        glm::quatLookAtLH(glm::normalize(chest - eye), glm::vec3(0.0f, 1.0f, 0.0f)));

    const Picture p = Shoot("RivalClimbing");
    EXPECT_GE(Share(p, Around(at + glm::vec3(0.0f, 0.65f, 0.0f), 30), IsRivalOutfit), 0.2)
        << "no rival on the island's side";
    engine::Transform* label = rival->transform().Find("NameLabel");
    ASSERT_NE(label, nullptr);
    // The label faces the screen: its own x runs along the picture's rows.
    const glm::ivec2 centre = Pixel(label->position());
    const float perUnit =
        glm::length(glm::vec2(Pixel(label->position() + cam->transform().right()) - centre));
    const engine::Transform* flagAt = label->Find("Flag");
    const glm::ivec2 flagCentre = centre + glm::ivec2(int(flagAt->localPosition.x * perUnit), 0);
    const Box flag{flagCentre.x - 8, flagCentre.y - 6, flagCentre.x + 8, flagCentre.y + 6};
    const Box name{centre.x - 8, centre.y - 8, centre.x + 8, centre.y + 8};
    EXPECT_LT(flag.x1, name.x0) << "the flag stands left of the name";
    label->gameObject().SetActive(false);
    const Picture bare = Shoot("RivalClimbingUnlabelled");
    auto changed = [&](Box b) {
        int differ = 0, all = 0;
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x, ++all) {
                Rgb a = p.At(x, y), c = bare.At(x, y);
                differ += std::abs(a.r - c.r) + std::abs(a.g - c.g) + std::abs(a.b - c.b) > 60;
            }
        return double(differ) / all;
    };
    EXPECT_GE(changed(flag), 0.8) << "no flag drawn";
    EXPECT_GE(changed({name.x0 - 40, name.y0, name.x1 + 40, name.y1}), 0.1) << "no name drawn";
}

// A face seen from close by: dark eyes while open, skin where they were during a blink.
TEST_F(AnimationScreenshot, TheEyesOfAPersonShutDuringABlink) {
    Start();
    engine::GameObject* person = gm().playerChars[1].get();
    engine::Transform* head =
        person->transform().Find("Body")->Find("Hips")->Find("Spine")->Find("Head");
    ASSERT_NE(head, nullptr);
    engine::Transform* eyeL = head->Find("EyeL");
    engine::Transform* eyeR = head->Find("EyeR");
    ASSERT_TRUE(eyeL && eyeR);
    auto lookAtFace = [&] {
        glm::vec3 mid = (eyeL->position() + eyeR->position()) * 0.5f;
        glm::vec3 eye = mid + head->forward() * 1.2f;
        engine::Transform& cam = scene->FindWithTag("MainCamera")->transform();
        cam.SetPosition(eye);
        cam.SetRotation(glm::quatLookAtLH(glm::normalize(mid - eye), glm::vec3(0, 1, 0)));
    };
    // The share of both eyes' middles that reads as `what`, the lower of the two.
    auto eyes = [&](const Picture& p, Reads what) {
        return std::min(Share(p, Around(eyeL->position(), 20), what),
                        Share(p, Around(eyeR->position(), 20), what));
    };
    while (eyeL->localScale.y < 0.99f)
        Frames(1);
    lookAtFace();
    const Picture open = Shoot("EyesOpen");
    EXPECT_GE(eyes(open, IsEye), 0.8);
    for (int i = 0; i < 5 * 60 && eyeL->localScale.y > 0.05f; ++i)
        Frames(1);
    ASSERT_LE(eyeL->localScale.y, 0.05f) << "no blink within 5 s";
    lookAtFace();
    const Picture shut = Shoot("EyesShut");
    EXPECT_LE(eyes(shut, IsEye), 0.15);
    EXPECT_GE(eyes(shut, IsSkin), 0.8);
}

}  // namespace
}  // namespace game
#endif
