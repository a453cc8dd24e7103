/*
 * Checks how names are drawn, cased and split from a list, and how a label places its flag beside
 * the name. The draws are random, so the contents are compared in lower case, and the casing is
 * checked by its shares over many draws. The label test swaps the store behind the player
 * preferences and resets it at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/characters/NameController.h"
#include "game/characters/NameGenerator.h"
#include "game/data/PlayerPreferences.h"

namespace game {
namespace {

TEST(NameGeneratorTest, PicksDifferentTextsAndCasesThemWithoutSpaces) {
    engine::Random::Seed(3);
    NameGenerator three({"Ann", "Bo", "Cy"});
    std::set<std::vector<std::string>> orders;
    for (int i = 0; i < 40; ++i) {
        auto picked = three.GetRandomEnemyNames(3);
        std::vector<std::string> lower;
        for (auto n : picked) {
            std::transform(n.begin(), n.end(), n.begin(), ::tolower);
            lower.push_back(n);
        }
        // The draw goes into the set before sorting, because the set gathers orders while the
        // sorted copy only checks the contents. Three names have six orders, and at least four
        // must turn up in 40 draws.
        orders.insert(lower);
        std::sort(lower.begin(), lower.end());
        EXPECT_EQ(lower, (std::vector<std::string>{"ann", "bo", "cy"}));
    }
    EXPECT_GT(orders.size(), 3u);  // in a random order

    // Every form of a name of two words, and how often each comes.
    NameGenerator one({"Bo Li"});
    std::map<std::string, int> forms;
    for (int i = 0; i < 2000; ++i)
        ++forms[one.GetRandomEnemyNames(1).front()];
    const std::map<std::string, double> expected = {
        {"BolI", 0.1}, {"BOLI", 0.1}, {"BoLi", 0.4}, {"boli", 0.4}};
    // Matching sizes rule out a form that is not listed. Of 2000 draws a share of 0.4 is 800, and
    // the 0.05 margin accepts 700 to 900.
    ASSERT_EQ(forms.size(), expected.size());
    for (auto& [form, share] : expected) {
        SCOPED_TRACE(form);
        EXPECT_NEAR(forms[form] / 2000.0, share, 0.05);
    }
}

TEST(NameGeneratorTest, ATwiceListedNameCountsOnceAndTooManyIsRefused) {
    NameGenerator twice({"Ada", "Ada", "Ivo"});
    for (int i = 0; i < 20; ++i) {
        auto two = twice.GetRandomEnemyNames(2);
        std::transform(two[0].begin(), two[0].end(), two[0].begin(), ::tolower);
        std::transform(two[1].begin(), two[1].end(), two[1].begin(), ::tolower);
        // Lower case is needed because the same name drawn twice could come with different casing
        // and look like two.
        EXPECT_NE(two[0], two[1]);
    }
    // Drawing would never end: the list has two different texts.
    EXPECT_THROW(twice.GetRandomEnemyNames(3), std::invalid_argument);
    EXPECT_TRUE(twice.GetRandomEnemyNames(0).empty());
    // Empty pieces are kept, also the one after a final newline.
    EXPECT_EQ(NameGenerator::Split("A\n\nB\n"), (std::vector<std::string>{"A", "", "B", ""}));
}

TEST(NameGeneratorTest, TheShippedListHoldsHundredsOfNames) {
    const auto& names = NameGenerator::Instance().names;
    EXPECT_GT(std::set<std::string>(names.begin(), names.end()).size(), 200u);
    EXPECT_EQ(std::count(names.begin(), names.end(), ""), 0);
    EXPECT_EQ(NameGenerator::Instance().GetRandomEnemyNames(5).size(), 5u);
}

TEST(NameControllerTest, TheFlagStaysJustLeftOfTheTextAndThePlayersNameIsKept) {
    PlayerPreferences::DropInstance();
    PlayerPreferences::UseStore(std::make_shared<engine::MemoryStore>());
    engine::Scene scene;
    engine::GameObject* label = scene.CreateGameObject("NameLabel");
    engine::GameObject* text = scene.CreateGameObject("Name", label);
    text->transform().localScale = glm::vec3(0.01f);
    engine::GameObject* flag = scene.CreateGameObject("Flag", label);
    flag->transform().localPosition = {0.0f, 0.2f, 0.1f};
    auto* names = label->AddComponent<NameController>();
    names->textName = text->AddComponent<engine::Text>();
    names->flagIcon = flag->AddComponent<engine::Image>();
    scene.Tick(1.0 / 60.0);

    names->SetName("Bo", false);
    float shortX = flag->transform().localPosition.x;
    // Text bounds are in the text's own units, and its scale of 0.01 turns them into the label's.
    // A left edge at -100 becomes -1.0, which puts the flag at -1.15.
    float left = names->textName->lastLayout().bounds.x * 0.01f;
    EXPECT_FLOAT_EQ(shortX, left - 0.15f);
    names->SetName("Bartholomew", true);
    float longX = flag->transform().localPosition.x;
    EXPECT_LT(longX, shortX);
    EXPECT_FLOAT_EQ(longX, names->textName->lastLayout().bounds.x * 0.01f - 0.15f);
    EXPECT_EQ(flag->transform().localPosition.y, 0.2f);
    EXPECT_EQ(flag->transform().localPosition.z, 0.1f);
    EXPECT_EQ(names->charName, "Bartholomew");
    EXPECT_EQ(PlayerPreferences::Instance().GetPlayerName(), "Bartholomew");
    // The instance and the store outlive the test, so both are reset for whatever runs next.
    PlayerPreferences::DropInstance();
    PlayerPreferences::UseStore(nullptr);
}

}  // namespace
}  // namespace game
