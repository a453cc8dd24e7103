/*
 * Clones object trees with Instantiate and checks what the copy holds. Component types describe
 * their fields in a schema, and registration makes that schema available by name; cloning copies
 * the described fields and redirects references that point inside the cloned tree. References to
 * objects outside it are kept. Other tests cover placement under a parent, components that were
 * never registered, the field kinds in the registry and the enabled flag.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"

namespace clone_test {

// Angry has the value 3 but comes second, so a mix-up between an enum's value and its index in the
// name list would show.
enum class Mood { Calm = 0, Angry = 3 };

struct Slot {
    engine::Ref<engine::GameObject> holder;
    float weight = 0;
    // Slot is a plain struct, not a component. Describing it lets a clone reach the holder
    // reference inside each element of Linker::slots.
    static void Describe(engine::SchemaBuilder<Slot>& s) {
        s.Field<&Slot::holder>("holder").Field<&Slot::weight>("weight");
    }
};

class Linker : public engine::Behaviour {
  public:
    int count = 0;
    std::string label;
    Mood mood = Mood::Calm;
    glm::vec3 offset{0.0f};
    engine::Color tint;
    engine::Ref<engine::GameObject> target;
    engine::Ref<Linker> peer;
    std::vector<engine::Ref<engine::GameObject>> list;
    std::vector<Slot> slots;
    int runtimeOnly = 0;  // not in the schema: a clone starts at the default

    // A field left out of this chain is not cloned. The order matters too, since the registry test
    // compares the fields by position.
    static void Describe(engine::SchemaBuilder<Linker>& s) {
        s.Field<&Linker::count>("count")
            .Field<&Linker::label>("label")
            .Field<&Linker::mood>("mood")
            .Field<&Linker::offset>("offset")
            .Field<&Linker::tint>("tint")
            .Field<&Linker::target>("target")
            .Field<&Linker::peer>("peer")
            .Field<&Linker::list>("list")
            .Field<&Linker::slots>("slots");
    }
};
// Registers the type under the name "Linker", which the registry test looks up. Unregistered has
// no such line, and cloning it throws.
RAILLEAP_COMPONENT(Linker);

class Unregistered : public engine::Behaviour {};

}  // namespace clone_test

// Supplies the names and values of Mood for its Enum field; the list order sets the indexes used
// in enumNames.
template <>
struct engine::EnumNames<clone_test::Mood> {
    static std::vector<std::pair<std::string, int>> Get() { return {{"Calm", 0}, {"Angry", 3}}; }
};

namespace {

using clone_test::Linker;
using engine::GameObject;

TEST(InstantiateTest, ClonesRemapInternalReferencesAndKeepExternalOnes) {
    engine::Scene scene;
    GameObject* outside = scene.CreateGameObject("outside");
    GameObject* root = scene.CreateGameObject("root");
    root->tag = "Player";
    GameObject* inner = scene.CreateGameObject("inner", root);
    inner->transform().localPosition = {1, 2, 3};
    auto* innerLinker = inner->AddComponent<Linker>();
    auto* l = root->AddComponent<Linker>();
    l->count = 7;
    l->label = "seven";
    l->mood = clone_test::Mood::Angry;
    l->offset = {1, 2, 3};
    l->tint = {0.5f, 0.25f, 1, 1};
    l->target = inner;
    l->peer = innerLinker;
    // This list and the slots below each hold one object inside the tree and one outside, so both
    // outcomes are checked within a single container.
    l->list = {inner, outside};
    l->slots = {{inner, 1.5f}, {outside, 2.5f}};
    l->runtimeOnly = 99;
    innerLinker->target = outside;

    // With true, the copy keeps its local pose; with a null parent it becomes a root.
    GameObject* copy = engine::Instantiate(*root, nullptr, true);
    auto* cl = copy->GetComponent<Linker>();
    ASSERT_NE(cl, nullptr);
    GameObject* copyInner =
        copy->transform().GetChild(0) ? &copy->transform().GetChild(0)->gameObject() : nullptr;
    ASSERT_NE(copyInner, nullptr);
    EXPECT_NE(copyInner, inner);
    EXPECT_EQ(copy->tag, "Player");
    EXPECT_EQ(copyInner->transform().localPosition, glm::vec3(1, 2, 3));

    EXPECT_EQ(cl->count, 7);
    EXPECT_EQ(cl->label, "seven");
    EXPECT_EQ(cl->mood, clone_test::Mood::Angry);
    EXPECT_EQ(cl->offset, glm::vec3(1, 2, 3));
    EXPECT_EQ(cl->tint, (engine::Color{0.5f, 0.25f, 1, 1}));
    // The original holds 99, but the field is not in the schema, so the copy has the default.
    EXPECT_EQ(cl->runtimeOnly, 0);
    EXPECT_EQ(cl->target.get(), copyInner) << "internal reference remapped";
    // A component reference is redirected to the matching component on the copied child, not just
    // to the child object.
    EXPECT_EQ(cl->peer.get(), copyInner->GetComponent<Linker>());
    ASSERT_EQ(cl->list.size(), 2u);
    EXPECT_EQ(cl->list[0].get(), copyInner);
    EXPECT_EQ(cl->list[1].get(), outside) << "external reference kept";
    ASSERT_EQ(cl->slots.size(), 2u);
    EXPECT_EQ(cl->slots[0].holder.get(), copyInner);
    EXPECT_EQ(cl->slots[0].weight, 1.5f);
    EXPECT_EQ(cl->slots[1].holder.get(), outside);
    // The child's own reference points out of the tree, so the copy shares the same outside object
    // with the original.
    EXPECT_EQ(copyInner->GetComponent<Linker>()->target.get(), outside);
}

TEST(InstantiateTest, PlacesCopiesByParentOrWorldPose) {
    engine::Scene scene;
    auto original = std::make_unique<GameObject>("template");
    original->transform().localPosition = {1, 0, 0};
    GameObject* parent = scene.CreateGameObject("parent");
    parent->transform().localPosition = {10, 0, 0};

    // Keeping the local pose puts the copy at 10 + 1 = 11 on x.
    GameObject* local = engine::Instantiate(*original, &parent->transform(), true);
    EXPECT_EQ(local->transform().position(), glm::vec3(11, 0, 0));
    // Keeping the world pose leaves it at x = 1, which under a parent at x = 10 means a local x of
    // -9.
    GameObject* world = engine::Instantiate(*original, &parent->transform(), false);
    EXPECT_EQ(world->transform().position(), glm::vec3(1, 0, 0));
    // The explicit pose replaces the template's own (1, 0, 0). glm's quaternion constructor takes
    // w first, so (1, 0, 0, 0) is no rotation.
    GameObject* placed =
        engine::Instantiate(*original, glm::vec3(0, 5, 0), glm::quat(1, 0, 0, 0), nullptr);
    EXPECT_EQ(placed->transform().position(), glm::vec3(0, 5, 0));
    EXPECT_EQ(placed->parent(), nullptr);
}

TEST(InstantiateTest, UnregisteredComponentIsAnError) {
    engine::Scene scene;
    GameObject* go = scene.CreateGameObject("odd");
    // Adding the component works without registration; the error comes when the object is cloned.
    go->AddComponent<clone_test::Unregistered>();
    EXPECT_THROW(engine::Instantiate(*go), std::logic_error);
}

TEST(ComponentRegistryTest, DescribesFieldsWithTheirKinds) {
    const engine::ComponentType* t = engine::ComponentRegistry::Find("Linker");
    ASSERT_NE(t, nullptr);
    struct Expect {
        const char* name;
        engine::FieldKind kind;
    };
    const Expect expected[] = {
        {"count", engine::FieldKind::Int},         {"label", engine::FieldKind::Text},
        {"mood", engine::FieldKind::Enum},         {"offset", engine::FieldKind::Vector3},
        {"tint", engine::FieldKind::Color},        {"target", engine::FieldKind::ObjectRef},
        {"peer", engine::FieldKind::ComponentRef}, {"list", engine::FieldKind::List},
        {"slots", engine::FieldKind::List}};
    // This must be a fatal check, because the loop indexes the schema by the length of the
    // expected list.
    ASSERT_EQ(t->schema.fields.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(t->schema.fields[i].name, expected[i].name);
        EXPECT_EQ(t->schema.fields[i].type->kind, expected[i].kind) << expected[i].name;
    }
    // A List kind does not say what it holds; the element type does, and for slots that is a
    // Record built from Slot's own description.
    EXPECT_EQ(t->schema.Find("slots")->type->element->kind, engine::FieldKind::Record);
    EXPECT_EQ(t->schema.Find("mood")->type->enumNames[1].first, "Angry");
}

}  // namespace

namespace {

TEST(InstantiateTest, DisabledBehavioursStayDisabledInTheCopy) {
    engine::Scene scene;
    auto original = std::make_unique<engine::GameObject>("t");
    original->AddComponent<clone_test::Linker>()->SetEnabled(false);
    engine::GameObject* copy = engine::Instantiate(*original);
    auto* l = copy->GetComponent<clone_test::Linker>();
    EXPECT_FALSE(l->enabled());
    // An enabled behaviour would get its Start on this Tick, so hasStarted shows that the copied
    // flag really holds it back.
    scene.Tick(1.0f / 60.0f);
    EXPECT_FALSE(l->hasStarted());
}

}  // namespace
