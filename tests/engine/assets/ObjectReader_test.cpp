/*
 * Reads object trees from JSON into templates and checks the result, the way back to JSON, and the
 * errors. Text passes through JsonDocument::Parse, which limits nesting, then
 * ObjectReader::ReadTemplate, which builds the objects and resolves references by path;
 * ObjectWriter turns a tree back into text. A second component, Note, is tied to a key of its own
 * on the object, to exercise extensions. Errors are compared by file, object path, field and
 * problem.
 */
#include "engine/assets/ObjectReader.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetProbe.h"
#include "engine/assets/JsonDocument.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/ObjectExtension.h"
#include "engine/assets/ObjectWriter.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"

namespace asset_test {
RAILLEAP_COMPONENT(AssetProbe);

// Keeps a designer's note on an object, to show how other modules add keys.
struct Note : engine::Component {
    std::string text;
};
RAILLEAP_COMPONENT(Note);
// Registration happens while the static is initialized, so the key is known before the first test;
// the constant exists for that side effect. The component is written through its own key and left
// out of "components", as ExtensionKeysReadAndDump checks.
[[maybe_unused]] static const bool noteKey =
    engine::ObjectExtension::Register({"note", "Note",
                                       [](engine::GameObject& go, const nlohmann::json& value) {
                                           // The text of this exception becomes the problem of the
                                           // LoadError, with "note" as its field.
                                           if (!value.is_string())
                                               throw std::runtime_error("a note is a text");
                                           go.AddComponent<Note>()->text = value.get<std::string>();
                                       },
                                       [](const engine::GameObject& go) {
                                           // An object without a note gives a null value, which
                                           // must not reach the file as a key: reading it back
                                           // would fail the is_string check above.
                                           auto* n = go.GetComponent<Note>();
                                           return n ? nlohmann::json(n->text) : nlohmann::json();
                                       }});
}  // namespace asset_test

namespace {

using asset_test::AssetProbe;
using engine::GameObject;

class ObjectReaderTest : public asset_test::FixtureRootTest {};

std::string Dump(const GameObject& root) {
    return engine::ObjectWriter::WriteTemplate(root);
}

std::unique_ptr<GameObject> Read(const std::string& text) {
    // Both calls get the same file name, so a syntax error and a bad field are reported against
    // the same file.
    return engine::ObjectReader::ReadTemplate(engine::JsonDocument::Parse(text, "test.json"),
                                              "test.json");
}

TEST_F(ObjectReaderTest, TemplateWithInternalAndResourceReferencesRoundTrips) {
    auto level = engine::Resources::LoadTemplate("Prefabs/Levels/Level12");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->scene(), nullptr);
    EXPECT_EQ(level->parent(), nullptr);
    const engine::Transform& t = level->transform();
    EXPECT_EQ(t.localPosition, glm::vec3(1, 2, 3));
    EXPECT_EQ(t.localScale, glm::vec3(2, 2, 2));
    EXPECT_NEAR(glm::dot(t.localRotation, engine::Transform::FromEuler({0, 90, 0})), 1.0f, 1e-6f);

    GameObject& queue = *level->children()[0];
    GameObject& p0 = *queue.children()[0];
    GameObject& p1 = *queue.children()[1];
    EXPECT_FALSE(queue.activeSelf());
    EXPECT_EQ(p1.tag, "Player");
    ASSERT_TRUE(p1.GetComponent<AssetProbe>());
    EXPECT_FALSE(p1.GetComponent<AssetProbe>()->enabled());

    auto* probe = level->GetComponent<AssetProbe>();
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->count, 3);
    EXPECT_EQ(probe->speed, 1.5f);
    EXPECT_EQ(probe->label, "twelve");
    EXPECT_EQ(probe->mood, asset_test::Mood::Angry);
    EXPECT_EQ(probe->tint, (engine::Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(probe->offset, glm::vec3(1, 0, -1));
    EXPECT_EQ(probe->self.get(), level.get());
    EXPECT_EQ(probe->first.get(), &p0);
    EXPECT_EQ(probe->second.get(), &p1);
    EXPECT_EQ(probe->probe.get(), p1.GetComponent<AssetProbe>());
    ASSERT_EQ(probe->people.size(), 3u);
    EXPECT_EQ(probe->people[1].get(), &p1);
    // The third entry is an empty reference, and it keeps its place in the list.
    EXPECT_FALSE(probe->people[2]);
    ASSERT_EQ(probe->slots.size(), 1u);
    EXPECT_EQ(probe->slots[0].holder.get(), &queue);
    EXPECT_EQ(probe->slots[0].weight, 2.0f);
    ASSERT_TRUE(probe->beep && probe->look && probe->icon && probe->player);
    EXPECT_EQ(probe->beep.path(), "Sounds/Beep");
    EXPECT_EQ(probe->beep->frames(), 4u);
    EXPECT_EQ(probe->look->GetColor("_Color"), engine::Color::Red());
    EXPECT_EQ(probe->icon->width, 3);
    EXPECT_EQ(probe->player->name, "Player");
    // Resource fields share the cached asset.
    EXPECT_EQ(probe->player.get(), engine::Resources::LoadTemplate("Prefabs/Player/Player").get());

    // Pointers differ between two trees, so the round trip is judged by text: writing, reading and
    // writing again must give the same string.
    std::string first = Dump(*level);
    auto again = Read(first);
    EXPECT_EQ(Dump(*again), first);
    auto* reread = again->GetComponent<AssetProbe>();
    // A reference into the tree leads to the new tree's own object, while an asset leads to the
    // one shared copy in the cache.
    EXPECT_EQ(reread->second.get(), again->children()[0]->children()[1].get());
    EXPECT_EQ(reread->beep.get(), probe->beep.get());
}

// Awake is logged once, for the root: the probe on the second child of the queue is disabled and
// sits under an inactive object. Start is absent because the scene is never ticked.
TEST_F(ObjectReaderTest, InstantiatedTemplateWakesWithReferencesIntoTheCopy) {
    auto level = engine::Resources::LoadTemplate("Prefabs/Levels/Level12");
    engine::Scene scene;
    GameObject* copy = engine::Instantiate(*level);
    auto* probe = copy->GetComponent<AssetProbe>();
    // Copying must move internal references over to the copy; one still pointing at the template
    // would reach objects that are not in the scene.
    EXPECT_EQ(probe->second.get(), copy->children()[0]->children()[1].get());
    EXPECT_EQ(probe->beep.get(), level->GetComponent<AssetProbe>()->beep.get());
    // The template itself never wakes; only the copy's active probe does.
    EXPECT_EQ(AssetProbe::Calls(), std::vector<std::string>{"Level12.Awake"});
}

// One faulty text with the place and problem that its error must report. objectPath and field are
// empty where the fault comes before an object or field is known.
struct Malformed {
    const char* what;
    const char* json;
    const char* objectPath;
    const char* field;
    const char* problem;
};

TEST_F(ObjectReaderTest, MalformedFilesNameTheFileObjectAndField) {
    // A component is named by its index while its type is in doubt, as in "components[0].type",
    // and by its type after that, as in "AssetProbe.count". Indexes count from 0, so "A/P[1]" is
    // the second P. A name with a slash gives an empty object path, since the slash separates the
    // parts of a path.
    const Malformed cases[] = {
        {"bad JSON", R"({"name": "A", )", "", "", "not valid JSON"},
        {"number beyond any float", R"({"name": "A", "tag": 3e9231})", "", "", "not valid JSON"},
        {"not an object", R"([1, 2])", "", "", "must be a JSON object"},
        {"unknown key", R"({"name": "A", "colour": 1})", "A", "colour", "unknown key"},
        {"unknown component type",
         R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]})", "A/B",
         "components[0].type", "unknown component type \"Nope\""},
        {"transform as a component", R"({"name": "A", "components": [{"type": "Transform"}]})", "A",
         "components[0].type", "transform"},
        {"unknown field", R"({"name": "A", "components": [{"type": "AssetProbe", "speeed": 1}]})",
         "A", "AssetProbe.speeed", "unknown field"},
        {"wrong field type",
         R"({"name": "A", "components": [{"type": "AssetProbe", "count": "three"}]})", "A",
         "AssetProbe.count", "expected a whole number"},
        {"number out of range",
         R"({"name": "A", "components": [{"type": "AssetProbe", "count": 1e10}]})", "A",
         "AssetProbe.count", "out of range"},
        {"unknown enum name",
         R"({"name": "A", "components": [{"type": "AssetProbe", "mood": "Happy"}]})", "A",
         "AssetProbe.mood", "one of Calm, Angry"},
        {"short vector",
         R"({"name": "A", "components": [{"type": "AssetProbe", "offset": [1, 2]}]})", "A",
         "AssetProbe.offset", "3 numbers"},
        {"wrong type inside a list of records",
         R"({"name": "A", "components": [{"type": "AssetProbe", "slots": [{}, {"weight": "x"}]}]})",
         "A", "AssetProbe.slots[1].weight", "expected a number"},
        {"reference to nothing",
         R"({"name": "A", "components": [{"type": "AssetProbe", "first": "Nobody"}]})", "A",
         "AssetProbe.first", "no object at path \"Nobody\""},
        {"component reference to an object without it",
         R"({"name": "A", "children": [{"name": "B"}, {"name": "C",
             "components": [{"type": "AssetProbe", "probe": "B"}]}]})",
         "A/C", "AssetProbe.probe", "has no component"},
        {"missing resource",
         R"({"name": "A", "components": [{"type": "AssetProbe", "beep": "Sounds/Nope"}]})", "A",
         "AssetProbe.beep", "no sound clip at resource path \"Sounds/Nope\""},
        {"resource of another kind",
         R"({"name": "A", "components": [{"type": "AssetProbe", "beep": "Materials/Red"}]})", "A",
         "AssetProbe.beep", "no sound clip"},
        {"resource path leaving the root",
         R"({"name": "A", "components": [{"type": "AssetProbe", "icon": "../root/Canvas/levelCurrent"}]})",
         "A", "AssetProbe.icon", "no picture"},
        {"second of two same-named siblings",
         R"({"name": "A", "children": [{"name": "P"}, {"name": "P", "tag": 5}]})", "A/P[1]", "tag",
         "expected a text"},
        {"name with a slash", R"({"name": "A/B"})", "", "name", "cannot contain"},
        {"extension key with bad data", R"({"name": "A", "note": 5})", "A", "note",
         "a note is a text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Counted before reading, so that the check after the catch shows whether a tree abandoned
        // halfway was destroyed in full.
        size_t live = engine::Object::LiveCount();
        try {
            Read(c.json);
            ADD_FAILURE() << "no error";
        } catch (const engine::LoadError& e) {
            EXPECT_EQ(e.file(), "test.json");
            EXPECT_EQ(e.objectPath(), c.objectPath);
            EXPECT_EQ(e.field(), c.field);
            EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.problem();
            std::string what = e.what();
            // rfind with position 0 tests for a prefix: the message starts with the file name. The
            // search below finds an empty field at position 0, so cases without a field pass it.
            EXPECT_EQ(what.rfind("test.json", 0), 0u) << what;
            EXPECT_NE(what.find(c.field), std::string::npos) << what;
        }
        EXPECT_EQ(engine::Object::LiveCount(), live) << "half-built objects left behind";
    }
}

TEST_F(ObjectReaderTest, ExtensionKeysReadAndDump) {
    auto tree = Read(R"({"name": "A", "children": [{"name": "B", "note": "mind the gap"}]})");
    auto* note = tree->children()[0]->GetComponent<asset_test::Note>();
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text, "mind the gap");
    // The note is written back once, by its extension, not also as a component.
    auto dumped = nlohmann::json::parse(Dump(*tree))["children"][0];
    EXPECT_EQ(dumped["note"], "mind the gap");
    // Note is B's sole component, so with it left out there is no list to write.
    EXPECT_FALSE(dumped.contains("components"));
}

TEST_F(ObjectReaderTest, PathsTellApartSameNamedSiblingsAndOddNames) {
    // "P" means the first P and "P[1]" the second. The child whose real name is "x[2]" is
    // addressed as "x[2][0]", so that its own brackets are not taken for an index, and "[0]" is
    // the child with the empty name.
    auto tree = Read(R"({"name": "R", "components": [{"type": "AssetProbe",
        "people": ["P", "P[1]", "x[2][0]", "[0]", "P/Deep"]}],
        "children": [{"name": "P", "children": [{"name": "Deep"}]}, {"name": "P"},
                     {"name": "x[2]"}, {"name": ""}]})");
    auto& people = tree->GetComponent<AssetProbe>()->people;
    ASSERT_EQ(people.size(), 5u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(people[i].get(), tree->children()[i].get()) << i;
    EXPECT_EQ(people[4].get(), tree->children()[0]->children()[0].get());
    std::string first = Dump(*tree);
    EXPECT_EQ(Dump(*Read(first)), first);
}

// Far deeper than any walk of the tree could recurse (under the sanitizers a few thousand
// levels exhaust the stack).
TEST_F(ObjectReaderTest, DataNestedDeeperThanTheLimitIsRefusedNamingTheFile) {
    const size_t deep = 100000;
    auto list = [](size_t n) { return std::string(n, '[') + std::string(n, ']'); };
    std::string children;
    // Each round opens an object and a list, two levels, so half the rounds reach the same depth.
    for (size_t i = 0; i < deep / 2; ++i)
        children += R"({"children": [)";
    for (size_t i = 0; i < deep / 2; ++i)
        children += "]}";
    const struct {
        const char* what;
        std::string json;
    } cases[] = {
        {"a list in a field",
         R"({"name": "A", "components": [{"type": "AssetProbe", "count": )" + list(deep) + "}]}"},
        {"objects in objects", children},
        {"one level past the limit", list(engine::JsonDocument::kMaxNesting + 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Read(c.json);
            ADD_FAILURE() << "no error";
        } catch (const engine::LoadError& e) {
            EXPECT_EQ(e.file(), "test.json");
            // The 512 is written out, so this text has to follow a change of kMaxNesting.
            EXPECT_EQ(e.problem(), "lists and objects nest deeper than 512 levels");
        }
    }
    // At the limit the text parses, and the reader says what is wrong with it.
    EXPECT_NO_THROW(engine::JsonDocument::Parse(list(engine::JsonDocument::kMaxNesting), "t"));
}

// A value of the wrong type is quoted by its first characters only, however it was built.
TEST_F(ObjectReaderTest, AWrongValueIsQuotedBrieflyHoweverLargeOrDeep) {
    auto deep = [] {
        nlohmann::json value = nlohmann::json::array();
        // The pointer follows the innermost list: each round puts an empty list into it and steps
        // into that one. The depth is reached by a loop, without recursion.
        nlohmann::json* at = &value;
        for (int i = 0; i < 100000; ++i)
            at = &at->emplace_back(nlohmann::json::array());
        return value;
    };
    auto wide = [] {
        nlohmann::json value = nlohmann::json::array();
        for (int i = 0; i < 100000; ++i)
            value.push_back(i);
        return value;
    };
    for (bool isDeep : {true, false}) {
        for (bool inName : {true, false}) {
            SCOPED_TRACE(std::string(isDeep ? "deep" : "wide") + (inName ? " name" : " count"));
            // This document does not pass through JsonDocument::Parse and its nesting limit, so
            // the reader itself meets the oversized value.
            auto doc = nlohmann::json::parse(R"({"components": [{"type": "AssetProbe"}]})");
            // Moved in, never copied: a copy of the deep value would recurse through it.
            (inName ? doc["name"] : doc["components"][0]["count"]) = isDeep ? deep() : wide();
            try {
                engine::ObjectReader::ReadTemplate(doc, "test.json");
                ADD_FAILURE() << "no error";
            } catch (const engine::LoadError& e) {
                std::string problem = e.problem();
                EXPECT_NE(problem.find(", got ["), std::string::npos) << problem;
                // A value of 100000 elements has to fit into 80 characters, message included; the
                // closing dots show that it was cut.
                EXPECT_LE(problem.size(), 80u) << problem;
                EXPECT_EQ(problem.substr(problem.size() - 3), "...") << problem;
            }
        }
    }
}

}  // namespace
