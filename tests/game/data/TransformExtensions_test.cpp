/*
 * Covers two separate groups of helpers: searches below a transform by tag or name, and the
 * formatting of numbers as text. The searches run on trees built by hand without a scene, and the
 * order of the results is part of the check. The formatting tests pin rounding, grouping and
 * special float values, then repeat one value under another locale.
 */
#include "game/data/TransformExtensions.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

using engine::GameObject;
using game::TransformExtensions;

// The parent owns the new object; the returned pointer is for use while the parent lives.
GameObject* Child(GameObject& parent, const std::string& name, const std::string& tag) {
    auto* c = parent.AddChild(std::make_unique<GameObject>(name));
    c->tag = tag;
    return c;
}

std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> out;
    for (auto* o : objects)
        out.push_back(o->name);
    return out;
}

TEST(TransformExtensionsTest, SearchesDepthFirstInChildOrderAndNeverTheParent) {
    // The root has the very name and tag searched for. Below it stand a with children a1 and Hit,
    // then b, then a second Hit; a2x lies under the first Hit. Depth first, the tag gives a, Hit,
    // a2x, Hit, where breadth first would give a, Hit, Hit, a2x.
    GameObject root("Hit");
    root.tag = "Player";
    GameObject* a = Child(root, "a", "Player");
    Child(*a, "a1", "Enemy");
    GameObject* a2 = Child(*a, "Hit", "Player");
    Child(*a2, "a2x", "Player");
    Child(root, "b", "player");  // tags match case and all
    GameObject* c = Child(root, "Hit", "Player");
    c->SetActive(false);  // inactive objects are still found

    EXPECT_EQ(Names(TransformExtensions::FindObjectsWithTag(root.transform(), "Player")),
              (std::vector<std::string>{"a", "Hit", "a2x", "Hit"}));
    auto named = TransformExtensions::FindObjectsWithName(root.transform(), "Hit");
    // Two objects are called Hit, so pointers are compared here to tell them apart.
    EXPECT_EQ(named, (std::vector<GameObject*>{a2, c}));
    EXPECT_EQ(TransformExtensions::FindObjectWithTag(root.transform(), "Enemy")->name, "a1");
    // The single search returns the first match in the same order: the deeper a2 comes before c,
    // although c is a direct child of the root.
    EXPECT_EQ(TransformExtensions::FindObjectWithName(root.transform(), "Hit"), a2);
    EXPECT_EQ(TransformExtensions::FindObjectWithTag(a2->transform(), "Player")->name, "a2x");

    // The parent's own tag and name never match; no match gives nothing.
    GameObject lonely("Hit");
    lonely.tag = "Player";
    EXPECT_TRUE(TransformExtensions::FindObjectsWithTag(lonely.transform(), "Player").empty());
    EXPECT_TRUE(TransformExtensions::FindObjectsWithName(lonely.transform(), "Hit").empty());
    EXPECT_EQ(TransformExtensions::FindObjectWithTag(lonely.transform(), "Player"), nullptr);
    EXPECT_EQ(TransformExtensions::FindObjectWithName(root.transform(), "nobody"), nullptr);
}

TEST(TransformExtensionsTest, IsIntAndFormattedText) {
    // A whole value ignores the number of decimals. For other values the choice is made before
    // rounding, so 0.96 with one decimal becomes "1.0" and not "1".
    struct Case {
        float value;
        int decimals;
        const char* text;
        bool isInt;
    } cases[] = {
        {2.0f, 1, "2", true},
        {2.5f, 1, "2.5", false},
        {3.0f, 1, "3", true},
        {0.0f, 2, "0", true},
        {-0.0f, 2, "0", true},
        {1.25f, 0, "1", false},
        {1.25f, 1, "1.3", false},  // an exact half rounds away from zero
        {-2.25f, 1, "-2.3", false},
        {0.125f, 2, "0.13", false},
        {1.24f, 1, "1.2", false},
        {0.96f, 1, "1.0", false},
        {1234.5f, 1, "1,234.5", false},
        {1234567.5f, 2, "1,234,567.50", false},
        {123456.0f, 1, "123456", true},  // whole values are never grouped
        {3.0e9f, 1, "3000000000", true},
        // A negative fraction is still a fraction.
        {-1.5f, 1, "-1.5", false},
        {-1234.5f, 1, "-1,234.5", false},
        {-7.0f, 1, "-7", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TransformExtensions::FormattedText(c.value, c.decimals), c.text);
        EXPECT_EQ(TransformExtensions::IsInt(c.value), c.isInt);
    }
    EXPECT_FALSE(TransformExtensions::IsInt(std::nanf("")));
    EXPECT_EQ(TransformExtensions::FormattedText(std::nanf(""), 1), "NaN");
    EXPECT_EQ(TransformExtensions::FormattedText(-INFINITY, 1), "-Infinity");
}

TEST(TransformExtensionsTest, FormattedTextIgnoresTheMachineLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // A later setlocale call may overwrite the text behind the returned pointer, so the name is
    // copied before the switch.
    std::string saved = previous ? previous : "C";
    // setlocale returns null for a locale that is not installed and leaves the current one in
    // place, so the second name is tried only if the first fails.
    bool switched = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8");
    EXPECT_EQ(TransformExtensions::FormattedText(1234.5f, 1), "1,234.5");
    // The locale is process-wide, so it is put back before the skip below leaves the test.
    std::setlocale(LC_ALL, saved.c_str());
    if (!switched) GTEST_SKIP() << "no comma-decimal locale installed to try";
}

}  // namespace
