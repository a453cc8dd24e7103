// Deaths on the train as a player sees them, in the real second level (a trap wagon and a
// kill wagon lead its train): a trap victim drops into the wagon's pit, a kill victim is
// thrown up and back the way it jumped.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameWorld.h"
#include "game/data/TransformExtensions.h"

namespace game {
namespace {

class DeathsScenario : public testing::GameWorld {
  protected:
    engine::GameObject* Named(const std::string& name) const {
        for (const auto& root : scene->roots())
            if (auto* o = TransformExtensions::FindObjectWithName(root->transform(), name))
                return o;
        return nullptr;
    }
    // Holds the screen in play until the first death of that cause; its person.
    engine::GameObject* HoldUntilDeath(const std::string& cause) {
        Hold();
        for (int i = 0; i < 60 * 6; ++i) {
            Frames(1);
            for (const auto& e : Events("death"))
                if (e["cause"] == cause) return Named(e["object"]);
        }
        return nullptr;
    }
};

TEST_F(DeathsScenario, ATrapVictimDropsIntoThePitAndAKillVictimIsThrownBack) {
    store->SetInt(PlayerPreferences::LEVEL, 2);
    Load();
    Play();
    engine::GameObject* trapped = HoldUntilDeath("trap");
    ASSERT_NE(trapped, nullptr);
    engine::GameObject* wagon = trapped->parent();
    ASSERT_NE(wagon, nullptr);
    ASSERT_EQ(wagon->tag, "TrapWagon");
    const float deck = wagon->transform().position().y + 0.5f;  // the top of its box
    EXPECT_GT(trapped->transform().position().y, deck - 0.3f) << "caught on the deck";
    Frames(40);  // the beat and the fall
    const glm::vec3 in = trapped->transform().localPosition;
    // Its middle 1.2 below the deck puts the top of its head under the pit's floor.
    EXPECT_LT(trapped->transform().position().y, deck - 1.2f) << "down in the pit";
    EXPECT_LE(std::abs(in.x), 0.3f + 1e-4f) << "within the pit";
    EXPECT_LE(std::abs(in.z), 0.6f + 1e-4f) << "within the pit";
    EXPECT_EQ(trapped->parent(), wagon) << "still carried by the wagon";

    engine::GameObject* knocked = HoldUntilDeath("kill");
    ASSERT_NE(knocked, nullptr);
    const glm::vec3 hit = knocked->transform().position();
    const glm::vec3 v = knocked->GetComponent<engine::Rigidbody>()->velocity();
    EXPECT_GT(v.y, 4.0f) << "thrown up";
    EXPECT_GT(v.x, 3.0f) << "thrown back towards the island it jumped from";
    Frames(24);  // 0.4 s
    const glm::vec3 flying = knocked->transform().position();
    EXPECT_GT(flying.y, hit.y + 1.0f) << "high over the wagon";
    EXPECT_GT(flying.x, hit.x + 1.2f) << "well back from the wagon";
    EXPECT_GT(glm::length(knocked->GetComponent<engine::Rigidbody>()->angularVelocity()), 1.0f)
        << "tumbling";
}

}  // namespace
}  // namespace game
