#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/Transform.h"
#include "engine/ui/Screen.h"
#include "game/characters/ScreenProjection.h"
#include "tests/game/core/GameWorld.h"

namespace game {
namespace {

class RivalsTest : public testing::GameWorld {};

// Rivals wait where the game camera cannot see them, then run in across the queue's line,
// where the people standing in it knock them off.
TEST_F(RivalsTest, EachRivalWaitsOutOfViewThenRunsIntoTheQueueAndIsKnockedOff) {
    for (int level : {2, 3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        trace.clear();
        store->SetInt("level", level);
        Load();
        Play();
        const glm::vec2 screen = engine::Screen::size();
        // A figure is about 30 pixels either side of its middle here.
        auto inView = [&](glm::vec3 world, float margin) {
            glm::vec3 s = WorldToScreenPoint(*scene, world);
            return s.z > 0.0f && s.x > -margin && s.x < screen.x + margin && s.y > -margin &&
                   s.y < screen.y + margin;
        };
        std::map<std::string, bool> seen;
        for (const auto& rival : gm().enemyChars) {
            ASSERT_TRUE(rival);
            glm::vec3 feet = rival->transform().position();
            EXPECT_FALSE(inView(feet, 40.0f)) << rival->name << " is in view before it runs";
            EXPECT_FALSE(inView(feet + glm::vec3(0.0f, 2.3f, 0.0f), 40.0f))
                << rival->name << "'s head after the climb is in view";
            seen[rival->name] = false;
        }
        ASSERT_EQ(seen.size(), size_t(level - 1));
        std::set<std::string> knocked;
        for (int i = 0; i < 60 * 16 && knocked.size() < seen.size(); ++i) {
            Frames(1);
            for (const auto& rival : gm().enemyChars)
                if (rival && !knocked.count(rival->name) &&
                    inView(rival->transform().position(), 0.0f))
                    seen[rival->name] = true;
            for (const auto& e : Events("knocked_off"))
                knocked.insert(e["object"]);
        }
        for (const auto& [name, wasSeen] : seen) {
            EXPECT_TRUE(wasSeen) << name << " never came into view";
            EXPECT_TRUE(knocked.count(name)) << name << " never met the queue";
        }
        for (const auto& e : Events("knocked_off"))
            EXPECT_EQ(std::string(e["by"]).substr(0, 6), "Person");
    }
}

}  // namespace
}  // namespace game
