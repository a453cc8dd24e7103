/*
 * Checks what characters wear: that the people of the queue share one stored outfit, that other
 * figures are dressed without touching the store, and that hats and skins end up in the right
 * place on the model. The game runs on a store wrapped by a recorder, which notes each changed
 * list of worn items, so a half-finished outfit shows even when the final list is right. Tests
 * load the game, then look at the queue or dress a separate figure, and the last one measures the
 * hat meshes themselves.
 */
#include "game/characters/CharEquipment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/data/ResourceLoader.h"
#include "game/data/TransformExtensions.h"
#include "game/shop/ShopWorld.h"

namespace game {
namespace {

// The store as the game sees it, keeping every list of worn items that changes the stored one.
class RecordingStore : public engine::KeyValueStore {
  public:
    // The inner store is shared with the fixture, so a test can set and read values there directly
    // without anything being recorded.
    explicit RecordingStore(std::shared_ptr<engine::MemoryStore> inner)
        : _inner(std::move(inner)) {}
    bool Has(std::string_view key) const override { return _inner->Has(key); }
    int GetInt(std::string_view key, int defaultValue) const override {
        return _inner->GetInt(key, defaultValue);
    }
    std::string GetText(std::string_view key, std::string_view defaultValue) const override {
        return _inner->GetText(key, defaultValue);
    }
    engine::StoredType TypeOf(std::string_view key) const override { return _inner->TypeOf(key); }
    // Each change is compared with what is stored before the write, so storing the same list again
    // leaves no entry. A change without a value is passed on but not recorded. The list of worn
    // items has to be text, as any other type would throw here.
    bool Write(std::span<const engine::StoreWrite> changes) override {
        for (const engine::StoreWrite& change : changes)
            if (change.key == "active_items" && change.value &&
                *change.value != engine::StoreWrite::Value(_inner->GetText("active_items")))
                worn.push_back(std::get<std::string>(*change.value));
        // Passed on last, because the comparison above needs the old value.
        return _inner->Write(changes);
    }
    void SetAside(std::string_view key) override { _inner->SetAside(key); }

    std::vector<std::string> worn;

  private:
    std::shared_ptr<engine::MemoryStore> _inner;
};

class CharEquipmentTest : public testing::ShopWorld {
  protected:
    void SetUp() override {
        ShopWorld::SetUp();
        // The old instance is dropped before the store is swapped, so that the game loaded later
        // reads and writes through the recorder.
        PlayerPreferences::DropInstance();
        PlayerPreferences::UseStore(recorder);
    }
    // Loads the game and lets the first level's people start.
    void Start() {
        Load();
        Frames(1);
        // With an empty queue the tests' loops over people would pass without checking anything.
        ASSERT_FALSE(people().empty());
    }
    // A figure that is no person of the queue, wearing only what it is given.
    CharEquipment& Mannequin() {
        auto figure = ResourceLoader::LoadPrefab("Models/Person");
        engine::GameObject* copy = engine::Instantiate(*figure);
        copy->name = "Mannequin";
        auto* equipment = copy->AddComponent<CharEquipment>();
        // Gives the new component its first frame before a test dresses the figure.
        Frames(1);
        return *equipment;
    }
    // The model has to contain an object of this name, since the result is used without a check.
    static engine::GameObject& HatPlace(CharEquipment& e) {
        return *TransformExtensions::FindObjectWithName(e.transform(), "HatPlace");
    }

    // The base class and its store are constructed before this member, so the recorder wraps the
    // same store that the tests read.
    std::shared_ptr<RecordingStore> recorder = std::make_shared<RecordingStore>(store);
};

TEST_F(CharEquipmentTest, OnAFirstStartEveryPersonPutsOnTheBasicItemsStoredOnceAsAWhole) {
    Start();
    // The wardrobe stores the whole outfit in one write; every person after it finds the
    // same list stored and writes nothing.
    EXPECT_EQ(recorder->worn, std::vector<std::string>{"0-0,0-1"});
    for (CharEquipment* person : people()) {
        std::optional<ShopItem> hat = person->GetEquippedItemFor(ItemType::Hat);
        ASSERT_TRUE(hat && hat->gameObject);
        EXPECT_EQ(hat->gameObject->transform().parent()->gameObject().name, "HatPlace");
    }
}

TEST_F(CharEquipmentTest, StoredItemsArePutOnInTheirStoredOrder) {
    // Skin 3 comes before hat 5 here, so an outfit written back with the hat first would be
    // noticed. Setting it on the inner store keeps it out of the recorder's list.
    store->SetText("active_items", "3-1,5-0");
    Start();
    // Never a list of the skin alone, not even for a moment.
    EXPECT_TRUE(recorder->worn.empty()) << recorder->worn.front();
    EXPECT_EQ(store->GetText("active_items"), "3-1,5-0");
    for (CharEquipment* person : people()) {
        EXPECT_TRUE(person->IsWearingItem(ShopItem(5, ItemType::Hat)));
        EXPECT_TRUE(person->IsWearingItem(ShopItem(3, ItemType::Skin)));
    }
}

TEST_F(CharEquipmentTest, ACharacterOutsideTheQueueWearsWhatItIsGivenAndStoresNothing) {
    Start();
    CharEquipment& figure = Mannequin();
    EXPECT_FALSE(figure.isPlayer());
    EXPECT_FALSE(figure.GetEquippedItemFor(ItemType::Hat)) << "it starts wearing nothing";
    // The queue's outfit was recorded during Start; from here on an entry could come only from
    // dressing the figure.
    recorder->worn.clear();

    figure.EquipItem(ShopItem(2, ItemType::Hat));
    EXPECT_FALSE(figure.GetEquippedItemFor(ItemType::Skin));
    EXPECT_TRUE(figure.IsWearingItem(ShopItem(2, ItemType::Hat)));
    // The same uid with the other type is a different item.
    EXPECT_FALSE(figure.IsWearingItem(ShopItem(2, ItemType::Skin)));
    figure.EquipItem(ShopItem(6, ItemType::Skin));
    EXPECT_TRUE(recorder->worn.empty());
    EXPECT_EQ(store->GetText("active_items"), "0-0,0-1");
}

TEST_F(CharEquipmentTest, ANewHatReplacesTheOldOneOnTheAnchor) {
    Start();
    CharEquipment& figure = Mannequin();
    figure.EquipItem(ShopItem(4, ItemType::Hat));
    // Taken before the second hat goes on. The reference does not keep the copy alive and reads as
    // false once the object is gone.
    engine::Ref<engine::GameObject> chef = figure.GetEquippedItemFor(ItemType::Hat)->gameObject;
    ASSERT_TRUE(chef);
    figure.EquipItem(ShopItem(7, ItemType::Hat));
    // The old copy is gone only after a frame, so counting the anchor's children earlier could
    // still find two.
    Frames(1);
    EXPECT_FALSE(chef) << "the old copy is destroyed";
    engine::GameObject& anchor = HatPlace(figure);
    ASSERT_EQ(anchor.children().size(), 1u);
    engine::GameObject& helmet = *anchor.children()[0];
    EXPECT_EQ(figure.GetEquippedItemFor(ItemType::Hat)->gameObject.get(), &helmet);
    // The template's own local pose, relative to the anchor.
    EXPECT_EQ(helmet.transform().localPosition, glm::vec3(0.0f));
    EXPECT_EQ(helmet.transform().localScale, glm::vec3(1.0f));
}

TEST_F(CharEquipmentTest, ASkinGivesTheBodyItsMaterialAndLeavesTheDetailsAlone) {
    Start();
    CharEquipment& figure = Mannequin();
    auto* body = figure.gameObject().GetComponentInChildren<engine::SkinnedMeshRenderer>();
    ASSERT_NE(body, nullptr);
    // The first material is the skin and the second the details. The path is copied before the
    // change, to compare with afterwards.
    const std::string detail = body->materials.at(1).path();
    figure.EquipItem(ShopItem(6, ItemType::Skin));
    EXPECT_EQ(body->materials.at(0).path(), "Materials/Skins/Skin6");
    EXPECT_EQ(body->materials.at(1).path(), detail);
    EXPECT_FALSE(figure.GetEquippedItemFor(ItemType::Skin)->gameObject) << "a skin has no copy";
}

TEST_F(CharEquipmentTest, AnUnknownItemChangesNothing) {
    Start();
    CharEquipment& figure = Mannequin();
    figure.EquipItem(ShopItem(1, ItemType::Hat));
    std::vector<std::string> logged;
    // SetSink hands back the sink it replaces. That one is restored before the checks, because
    // this one writes to a local list that ends with the test.
    auto sink = engine::Log::SetSink([&](std::string_view m) { logged.emplace_back(m); });
    figure.EquipItem(ShopItem(42, ItemType::Hat));
    figure.EquipItem(ShopItem(42, ItemType::Skin));
    engine::Log::SetSink(sink);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("item 42-0 is not in the catalogue"), std::string::npos) << logged[0];
    EXPECT_NE(logged[1].find("item 42-1"), std::string::npos) << logged[1];
    // The item is looked up before anything is taken off, so the figure keeps hat 1.
    EXPECT_TRUE(figure.IsWearingItem(ShopItem(1, ItemType::Hat)));
    EXPECT_FALSE(figure.GetEquippedItemFor(ItemType::Skin));
}

TEST_F(CharEquipmentTest, EveryHatSitsOnTheHeadNeitherFloatingNorSwallowingIt) {
    Start();
    // The anchor is the top of the figure's hair.
    CharEquipment& figure = Mannequin();
    auto* body = figure.gameObject().GetComponentInChildren<engine::SkinnedMeshRenderer>();
    const engine::Mesh* bodyMesh = body->ResolveMesh();
    ASSERT_NE(bodyMesh, nullptr);
    // Compares a height in the world with one in the mesh's own space, which works while the
    // figure stands unscaled at height zero.
    EXPECT_NEAR(HatPlace(figure).transform().position().y, bodyMesh->boundsMax.y, 0.01f);

    for (const auto& record : shop().availableHatItems) {
        SCOPED_TRACE(record.itemName);
        auto* renderer = record.itemPrefab->GetComponentInChildren<engine::Renderer>();
        ASSERT_NE(renderer, nullptr);
        const engine::Mesh* mesh = renderer->ResolveMesh();
        ASSERT_NE(mesh, nullptr);
        // Hats hang on the anchor with a zero local pose, so y = 0 in their mesh is the top of the
        // hair and negative values lie below it.
        EXPECT_LT(mesh->boundsMin.y, 0.0f) << "it reaches into the hair";
        // In front of the face nothing comes down over the eyes (their tops are 0.19 below
        // the anchor).
        float lowestInFront = 1.0f;
        // Looks only at vertices in front of the face and near its middle. A hat with none there
        // keeps the starting 1.0 and passes. The limit of -0.17 stays 0.02 above the tops of the
        // eyes.
        for (const engine::Vertex& v : mesh->vertices)
            if (v.position.z > 0.2f && std::abs(v.position.x) < 0.26f)
                lowestInFront = std::min(lowestInFront, v.position.y);
        EXPECT_GT(lowestInFront, -0.17f) << "it leaves the eyes free";
        EXPECT_LT(mesh->boundsMax.y, 0.7f);
        // Takes the side that reaches further out: a hat from -0.5 to 0.4 counts as 0.5.
        EXPECT_LT(std::max(-mesh->boundsMin.x, mesh->boundsMax.x), 0.6f);
        EXPECT_GT(mesh->boundsMax.x, 0.2f) << "it covers the head";
    }
}

}  // namespace
}  // namespace game
