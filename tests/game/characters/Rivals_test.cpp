/*
 * Plays the levels with rivals on the real game scene and checks that they wait hidden, are
 * knocked off by the queue, stay on the screen while they fly and own their parts, names and
 * flags. The long tests restart the game through PlayLevel, advance one frame at a time and read
 * the knocked_off events from the trace. World positions go through WorldToScreenPoint, so the
 * view checks are made in pixels of the main camera's picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldLabel.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/characters/AnimationEventController.h"
#include "game/characters/EyeBlink.h"
#include "game/characters/NameController.h"
#include "game/characters/ScreenProjection.h"
#include "tests/game/core/GameWorld.h"

namespace game {
namespace {

class RivalsTest : public testing::GameWorld {
  protected:
    // A fresh game on that level, in play.
    void PlayLevel(int level) {
        // The trace belongs to the fixture and outlives a scene, so without this the knocks of the
        // level played before would count for this one. The level number must be in the store
        // before Load, whose frames set the level up.
        trace.clear();
        store->SetInt("level", level);
        Load();
        Play();
    }
};

// Rivals wait unseen, then run in across the queue's line,
// where the people standing in it knock them off.
TEST_F(RivalsTest, EachRivalWaitsUnseenThenRunsIntoTheQueueAndIsKnockedOff) {
    // Level 2 has one rival and level 3 has two, which is where the expected count of level - 1
    // comes from.
    for (int level : {2, 3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        PlayLevel(level);
        const glm::vec2 screen = engine::Screen::size();
        // A figure is about 30 pixels either side of its middle here.
        auto inView = [&](glm::vec3 world, float margin) {
            // The depth test is needed because a point behind the camera is put on the screen's
            // centre line, so its x and y alone would pass as in view. The margin widens the
            // screen on each side; 0 tests the bare point.
            glm::vec3 s = WorldToScreenPoint(*scene, world);
            return s.z > 0.0f && s.x > -margin && s.x < screen.x + margin && s.y > -margin &&
                   s.y < screen.y + margin;
        };
        std::map<std::string, bool> seen;
        for (const auto& rival : gm().enemyChars) {
            ASSERT_TRUE(rival);
            // The camera frames the whole play, the rival's waiting spot too: nothing of a
            // waiting rival is drawn, its body and its name label alike.
            const auto bodies = rival->GetComponentsInChildren<engine::Renderer>(true);
            ASSERT_FALSE(bodies.empty());
            for (const engine::Renderer* r : bodies)
                EXPECT_FALSE(r->enabled()) << rival->name << " is drawn before it runs";
            const auto* label = rival->GetComponentInChildren<engine::WorldLabel>(true);
            ASSERT_NE(label, nullptr);
            EXPECT_FALSE(label->enabled())
                << rival->name << "'s name label is drawn before it runs";
            // Entered as false now, so that a rival that never shows up still has an entry to fail
            // on at the end.
            seen[rival->name] = false;
        }
        // The map is keyed by name, so two rivals sharing a name would collapse into one entry and
        // fail here.
        ASSERT_EQ(seen.size(), size_t(level - 1));
        std::set<std::string> knocked;
        // At most 960 frames, or 16 s. Rivals start 4 to 7 s apart, so the second one is off after
        // 14 s at the latest and has the rest for its run. The loop ends early once each rival has
        // been knocked off.
        for (int i = 0; i < 60 * 16 && knocked.size() < seen.size(); ++i) {
            Frames(1);
            // This runs before the frame's knocks are read, so a rival can still be marked as seen
            // in the very frame it is hit. After that its flight no longer counts as being seen.
            for (const auto& rival : gm().enemyChars)
                if (rival && !knocked.count(rival->name) &&
                    inView(rival->transform().position(), 0.0f) &&
                    rival->GetComponentInChildren<engine::Renderer>(true)->enabled())
                    seen[rival->name] = true;
            // Events returns the whole trace each time; the set absorbs the repeats.
            for (const auto& e : Events("knocked_off"))
                knocked.insert(e["object"]);
        }
        for (const auto& [name, wasSeen] : seen) {
            EXPECT_TRUE(wasSeen) << name << " was never seen in view";
            EXPECT_TRUE(knocked.count(name)) << name << " never met the queue";
        }
        for (const auto& e : Events("knocked_off"))
            EXPECT_EQ(std::string(e["by"]).substr(0, 6), "Person");
    }
}

// A knocked-off rival flies its whole arc where the player sees it: from the first touch
// until the last touch's arc has ended, its feet and its name stay on the screen, and the
// flight carries it well across it.
TEST_F(RivalsTest, TheKnockOffFlightStaysInViewForItsWholeArc) {
    for (int level : {2, 3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        PlayLevel(level);
        const glm::vec2 screen = engine::Screen::size();
        struct Flight {
            double last = -1.0;     // time of the latest touch
            glm::vec2 from{0.0f};   // on the screen at the first touch
            float farthest = 0.0f;  // pixels from there
            bool done = false;
        };
        std::map<std::string, Flight> flights;
        // Index of the first knock not yet handled. It is kept across frames, so each event is
        // taken once although Events returns the full list.
        size_t events = 0;
        for (int i = 0; i < 60 * 16; ++i) {
            Frames(1);
            const double now = scene->clock().time;
            const auto knocks = Events("knocked_off");
            for (; events < knocks.size(); ++events) {
                Flight& f = flights[knocks[events]["object"]];
                // A negative time marks a flight that has just been created, so the starting point
                // is taken at the first touch alone. Later touches move only the time: after
                // touches at 5.0 s and 5.3 s the rival is watched until 5.8 s.
                if (f.last < 0.0) {
                    const engine::GameObject* rival = nullptr;
                    for (const auto& r : gm().enemyChars)
                        if (r && r->name == knocks[events]["object"]) rival = r.get();
                    ASSERT_NE(rival, nullptr);
                    f.from = glm::vec2(WorldToScreenPoint(*scene, rival->transform().position()));
                }
                f.last = now;
            }
            for (const auto& rival : gm().enemyChars) {
                // Rivals that are gone or not yet touched have no flight to check. Asking with
                // count first also keeps the lookup below from creating an empty flight for them.
                if (!rival || !flights.count(rival->name)) continue;
                Flight& f = flights[rival->name];
                if (f.done) continue;
                // The arc lasts 0.5 s from the latest touch. The small extra absorbs rounding in
                // the clock, so the frame that falls exactly on the end is still checked for view.
                if (now > f.last + 0.5 + 1e-6) {
                    f.done = true;  // the arc has ended
                    continue;
                }
                const glm::vec3 feet = WorldToScreenPoint(*scene, rival->transform().position());
                const glm::vec3 name =
                    WorldToScreenPoint(*scene, rival->transform().Find("NameLabel")->position());
                for (const glm::vec3& s : {feet, name})
                    EXPECT_TRUE(s.z > 0.0f && s.x >= 0.0f && s.x < screen.x && s.y >= 0.0f &&
                                s.y < screen.y)
                        << rival->name << " out of view at " << now << " s: (" << s.x << ", " << s.y
                        << ")";
                // The largest distance is kept, not the last one, so an arc that curves back
                // towards its start is still measured at its widest.
                f.farthest = std::max(f.farthest, glm::length(glm::vec2(feet) - f.from));
            }
        }
        ASSERT_EQ(flights.size(), size_t(level - 1)) << "every rival was knocked off";
        // The loop above always runs its full 16 s, so by now the flights are over and the labels
        // must have been switched off.
        for (const auto& rival : gm().enemyChars)
            EXPECT_FALSE(rival->transform().Find("NameLabel")->gameObject().activeSelf())
                << rival->name << "'s name stays behind after its flight";
        for (const auto& [name, f] : flights) {
            EXPECT_TRUE(f.done) << name;
            EXPECT_GT(f.farthest, 150.0f) << name << " barely moved";
        }
    }
}

// Each rival is a copy of the rival template: its feet and eyes are its own.
TEST_F(RivalsTest, EachRivalsFeetAndEyesAreItsOwn) {
    store->SetInt("level", 3);
    Load();
    ASSERT_EQ(gm().enemyChars.size(), 2u);
    for (const auto& rival : gm().enemyChars) {
        SCOPED_TRACE(rival->name);
        auto* feet = rival->GetComponent<AnimationEventController>();
        ASSERT_NE(feet, nullptr);
        EXPECT_FALSE(feet->isPlayer);
        ASSERT_TRUE(feet->leftF && feet->rightF);
        // A copy whose references still pointed into the template, or into the other rival, would
        // show a different parent here.
        EXPECT_EQ(feet->leftF->parent(), rival.get());
        EXPECT_EQ(feet->rightF->parent(), rival.get());
        auto* blink = rival->GetComponent<EyeBlink>();
        ASSERT_NE(blink, nullptr);
        ASSERT_TRUE(blink->eye1 && blink->eye2);
        EXPECT_EQ(blink->eye1->gameObject().name, "EyeL");
        EXPECT_EQ(blink->eye2->gameObject().name, "EyeR");
        // The eyes have the same names in both rivals, so the name cannot tell whose eye this is;
        // the ancestry can.
        EXPECT_TRUE(blink->eye1->IsChildOf(rival->transform()));
    }
}

TEST_F(RivalsTest, TheRivalsOfALevelCarryDifferentNamesAndOneOfTheGamesFlags) {
    store->SetInt("level", 3);
    Load();
    Frames(1);  // the labels start
    ASSERT_FALSE(gm().flagIcons.empty());
    std::set<std::string> names;
    for (const auto& rival : gm().enemyChars) {
        auto* label = rival->GetComponentInChildren<NameController>();
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->charName.empty());
        // A name must be a single word.
        EXPECT_EQ(label->charName.find(' '), std::string::npos);
        EXPECT_EQ(label->textName->text, label->charName);
        names.insert(label->charName);
        bool known = false;
        // Sprites are compared by address, so the label has to share one of the manager's icons;
        // an equal-looking copy would not do.
        for (const auto& flag : gm().flagIcons)
            known = known || label->flagIcon->sprite.get() == flag.get();
        EXPECT_TRUE(known) << rival->name << " shows no flag of the gameplay manager's";
        EXPECT_NE(label->flagIcon->sprite.get(), nullptr);
    }
    // The set drops duplicates: two rivals with one name would leave a size of 1.
    EXPECT_EQ(names.size(), 2u);
}

}  // namespace
}  // namespace game
