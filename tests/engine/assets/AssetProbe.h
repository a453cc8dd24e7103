/*
 * Declares a test component whose schema ties JSON keys to plain values, references, assets and
 * lists, with the fixture that points Resources at the test files. Describe lists the fields for
 * reading and writing, and EnumNames gives the names for the enum field. Awake and Start append to
 * one shared log, which the fixture clears before each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

// A component with a field of every kind, used by the fixture files under
// tests/fixtures/assets. Registered in ObjectReader_test.cpp.
namespace asset_test {

// The values are not 0 and 1, so taking a name's place in the list for its value would turn Angry
// into 1 and be caught.
enum class Mood { Calm = 0, Angry = 3 };

struct Slot {
    engine::Ref<engine::GameObject> holder;
    float weight = 0;
    static void Describe(engine::SchemaBuilder<Slot>& s) {
        s.Field<&Slot::holder>("holder").Field<&Slot::weight>("weight");
    }
};

class AssetProbe : public engine::Behaviour {
  public:
    int count = 0;
    float speed = 0;
    std::string label;
    Mood mood = Mood::Calm;
    engine::Color tint;
    glm::vec3 offset{0.0f};
    engine::Ref<engine::GameObject> self, first, second;
    engine::Ref<AssetProbe> probe;
    std::vector<engine::Ref<engine::GameObject>> people;
    engine::Asset<engine::AudioClip> beep;
    engine::Asset<engine::Material> look;
    engine::Asset<engine::Sprite> icon;
    engine::Asset<engine::GameObject> player;
    std::vector<Slot> slots;

    // Callbacks seen by any probe, as "<object>.<callback>".
    static std::vector<std::string>& Calls() {
        // One list for the whole process: it outlives each test, so entries stay until
        // FixtureRootTest::SetUp clears them.
        static std::vector<std::string> calls;
        return calls;
    }
    void Awake() override { Calls().push_back(name() + ".Awake"); }
    void Start() override { Calls().push_back(name() + ".Start"); }

    // The strings are the keys in the JSON files and appear in error texts such as
    // "AssetProbe.count"; a member left out here would be an unknown field.
    static void Describe(engine::SchemaBuilder<AssetProbe>& s) {
        s.Field<&AssetProbe::count>("count")
            .Field<&AssetProbe::speed>("speed")
            .Field<&AssetProbe::label>("label")
            .Field<&AssetProbe::mood>("mood")
            .Field<&AssetProbe::tint>("tint")
            .Field<&AssetProbe::offset>("offset")
            .Field<&AssetProbe::self>("self")
            .Field<&AssetProbe::first>("first")
            .Field<&AssetProbe::second>("second")
            .Field<&AssetProbe::probe>("probe")
            .Field<&AssetProbe::people>("people")
            .Field<&AssetProbe::beep>("beep")
            .Field<&AssetProbe::look>("look")
            .Field<&AssetProbe::icon>("icon")
            .Field<&AssetProbe::player>("player")
            .Field<&AssetProbe::slots>("slots");
    }
};

inline std::string FixtureRoot() {
    return std::string(RAILLEAP_SOURCE_DIR) + "/tests/fixtures/assets/root";
}

// Loads from the fixture root during a test, and from the default root again afterwards.
class FixtureRootTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(engine::Resources::SetRoot(FixtureRoot()));
        AssetProbe::Calls().clear();
    }
    void TearDown() override { engine::Resources::SetRoot({}); }
};

}  // namespace asset_test

template <>
struct engine::EnumNames<asset_test::Mood> {
    // The order matches the error for an unknown name, which lists them as "one of Calm, Angry".
    static std::vector<std::pair<std::string, int>> Get() { return {{"Calm", 0}, {"Angry", 3}}; }
};
