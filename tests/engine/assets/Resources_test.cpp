/*
 * Checks what loading by resource path gives for present, missing, damaged and oversized files.
 * Resources is reached through static calls, so its root folder and cache outlast a single call,
 * and a test that rewrites a file it has loaded must clear the cache first. Nothing of the asked
 * kind at a path gives an empty result, or FileNotFoundError from Asset::Load and SceneLoader,
 * while a file whose loading fails throws LoadError naming the file and the files that led to it.
 * One fixture reads prepared files; the other writes its own into a temporary root.
 */
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <fstream>
#include <iterator>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetProbe.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/ObjectReader.h"
#include "engine/assets/SceneLoader.h"

namespace {

namespace fs = std::filesystem;
using engine::Resources;

class ResourcesTest : public asset_test::FixtureRootTest {};

// A scratch resource root with a sibling folder outside it.
class ScratchRootTest : public ::testing::Test {
  protected:
    // The test name in the path keeps tests of this fixture out of each other's folders.
    // remove_all runs first because a run that was cut short skips TearDown and could leave files
    // behind.
    void SetUp() override {
        _base = fs::temp_directory_path() /
                ("railleap_assets_" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_base);
        fs::create_directories(root());
        fs::create_directories(outside());
        ASSERT_TRUE(Resources::SetRoot(root()));
    }
    void TearDown() override {
        Resources::SetRoot({});
        fs::remove_all(_base);
    }
    fs::path root() const { return _base / "root"; }
    fs::path outside() const { return _base / "outside"; }
    // Replaces any file of that name. The stream is a temporary that closes at the end of its
    // statement, so the text is complete before Resources reads it; binary mode keeps newlines and
    // byte order marks as given.
    static void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

  private:
    fs::path _base;
};

// "T12". (Appending, not "T" + std::to_string(i), which gcc 12 warns about at -O3.)
std::string Numbered(std::string prefix, int i) {
    return prefix += std::to_string(i);
}

TEST_F(ResourcesTest, UnsafePathsAreMissingEvenWhenAFileIsThere) {
    ASSERT_TRUE(Resources::LoadTemplate("Prefabs/UI/X"));
    // The entry with an embedded null gives its length: 12 for the path, 1 for the null and 5 for
    // ".json". Without the 18 the string would end at the null and be the valid path loaded above.
    const std::string unsafe[] = {
        "",
        "/etc/passwd",
        "../x",
        "../root/Prefabs/UI/X",  // leaves the root and comes back: still not a resource path
        "Prefabs/../Prefabs/UI/X",
        "Prefabs\\UI\\X",
        "Prefabs//UI/X",
        "./Prefabs/UI/X",
        "Prefabs/UI/X/",
        std::string("Prefabs/UI/X\0.json", 18),
        (fs::path(asset_test::FixtureRoot()) / "Prefabs/UI/X").string(),
    };
    for (const auto& p : unsafe) {
        SCOPED_TRACE(p);
        EXPECT_FALSE(Resources::IsValidPath(p));
        EXPECT_FALSE(Resources::LoadTemplate(p));
        EXPECT_FALSE(Resources::LoadText(p));
        EXPECT_FALSE(Resources::List(p, engine::AssetKind::Template));
    }
}

// Templates, scenes and materials are all written as .json files in these tests, so the extension
// cannot tell them apart; asking for the wrong kind has to come back as missing, not as a
// malformed file.
TEST_F(ResourcesTest, AKindThatIsNotAtThePathIsMissing) {
    EXPECT_FALSE(Resources::LoadMaterial("Prefabs/UI/X"));
    EXPECT_FALSE(Resources::LoadTemplate("Materials/Red"));
    EXPECT_FALSE(Resources::LoadTemplate("Prefabs/Scene"));
    EXPECT_FALSE(Resources::LoadSprite("Sounds/Beep"));
    EXPECT_FALSE(Resources::LoadAudioClip("Canvas/levelCurrent"));
    EXPECT_FALSE(Resources::LoadText("Prefabs/UI/X"));
    engine::Scene scene;
    EXPECT_THROW(engine::SceneLoader::Load(scene, "Prefabs/UI/X"), engine::FileNotFoundError);
    // The right kind at each of those paths loads.
    EXPECT_TRUE(Resources::LoadMaterial("Materials/Red"));
    EXPECT_TRUE(Resources::LoadSprite("Canvas/levelCurrent"));
    EXPECT_TRUE(Resources::LoadAudioClip("Sounds/Beep"));
}

TEST_F(ResourcesTest, AssetsAreDecodedAndCachedUntilTheRootChanges) {
    auto clip = Resources::LoadAudioClip("Sounds/Beep");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "Sounds/Beep");
    EXPECT_EQ(clip->sampleRate, 22050);
    EXPECT_EQ(clip->channels, 1);
    // The values are 16-bit steps divided by 32768: 0.5 is 16384 / 32768, and the largest positive
    // sample, 32767, stays just below 1. A float holds each of them exactly, so plain equality
    // works.
    EXPECT_EQ(clip->Samples(), (std::vector<float>{0.0f, 0.5f, -0.5f, 32767 / 32768.0f}));

    auto sprite = Resources::LoadSprite("Canvas/levelCurrent");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->width, 3);
    EXPECT_EQ(sprite->height, 2);
    // Has to come before Pixels(), which does the decoding; width and height are known without it.
    // The 24 bytes are 3 * 2 pixels of four bytes.
    EXPECT_FALSE(sprite->decoded()) << "a picture is decoded when first drawn";
    EXPECT_EQ(sprite->Pixels().size(), 24u);
    EXPECT_EQ(std::vector<uint8_t>(sprite->pixels.begin(), sprite->pixels.begin() + 4),
              (std::vector<uint8_t>{10, 20, 30, 40}));

    auto material = Resources::LoadMaterial("Materials/Red");
    ASSERT_TRUE(material);
    EXPECT_EQ(material->shader, "Standard");
    EXPECT_EQ(material->GetColor("_Color"), engine::Color::Red());
    EXPECT_EQ(material->GetFloat("_Glossiness"), 0.25f);

    auto text = Resources::LoadText("Util/EnemyNames");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "Ann\nBo\n");

    auto hat = Resources::LoadTemplate("Prefabs/Shop/Hats/Cap");
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/Shop/Hats/Cap"), hat);
    EXPECT_EQ(Resources::LoadAudioClip("Sounds/Beep"), clip);
    ASSERT_TRUE(Resources::SetRoot(asset_test::FixtureRoot()));
    // Setting the root drops the cache even when the folder is the same, so the path now gives a
    // new object while hat still points to the old one.
    EXPECT_NE(Resources::LoadTemplate("Prefabs/Shop/Hats/Cap"), hat);
    EXPECT_FALSE(Resources::SetRoot(asset_test::FixtureRoot() + "/Util/EnemyNames.txt"));
}

TEST_F(ResourcesTest, FolderLoadsReturnOneKindSortedByName) {
    auto flags = engine::Asset<engine::Sprite>::LoadAll("Canvas/Flags");
    ASSERT_TRUE(flags);
    ASSERT_EQ(flags->size(), 2u);
    EXPECT_EQ((*flags)[0].path(), "Canvas/Flags/a_red");
    EXPECT_EQ((*flags)[1]->width, 2);
    // The material beside the hats is not a template.
    auto hats = engine::Asset<engine::GameObject>::LoadAll("Prefabs/Shop/Hats");
    ASSERT_TRUE(hats);
    ASSERT_EQ(hats->size(), 2u);
    EXPECT_EQ((*hats)[0]->name, "Cap");
    EXPECT_EQ((*hats)[1].path(), "Prefabs/Shop/Hats/Crown");
    EXPECT_EQ(Resources::List("Prefabs/Shop/Hats", engine::AssetKind::Material),
              std::vector<std::string>{"Prefabs/Shop/Hats/Shiny"});
    // No folder gives no list at all, which differs from the empty list a folder without matching
    // files gives.
    EXPECT_FALSE(engine::Asset<engine::Sprite>::LoadAll("Canvas/Nope"));
    EXPECT_FALSE(engine::Asset<engine::Sprite>::LoadAll("Canvas/levelCurrent"));  // a file
}

TEST_F(ResourcesTest, UndecodableFilesAreLoadErrorsNamingTheFile) {
    // A file that is there but cannot be decoded throws instead of coming back empty. ADD_FAILURE
    // after the call makes the test fail when nothing is thrown.
    try {
        Resources::LoadSprite("Canvas/Broken");
        ADD_FAILURE() << "no error";
    } catch (const engine::LoadError& e) {
        EXPECT_EQ(e.file(), "Canvas/Broken.png");
        EXPECT_NE(std::string(e.what()).find("not a PNG"), std::string::npos);
    }
}

// A picture whose header reads but whose data is damaged loads, and when first drawn has
// no pixels and says so once.
TEST_F(ScratchRootTest, DataDamagedPastTheHeaderIsEmptyWhenFirstUsed) {
    auto bytes = [](const std::string& file) {
        std::ifstream in(asset_test::FixtureRoot() + "/" + file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    std::string png = bytes("Canvas/levelCurrent.png");
    ASSERT_GT(png.size(), 40u);
    // Keeps the 8-byte PNG signature and the 25-byte IHDR chunk (length 4, type 4, data 13,
    // checksum 4), 33 bytes in all, so the size can be read. The filler after it is no valid
    // chunk, which only decoding runs into.
    Write(root() / "Canvas/Cut.png", png.substr(0, 33) + std::string(20, '\x55'));
    std::vector<std::string> said;
    auto previous = engine::Log::SetSink([&](std::string_view m) { said.emplace_back(m); });
    auto sprite = Resources::LoadSprite("Canvas/Cut");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->width, 3);
    EXPECT_TRUE(said.empty());
    // The first call fails to decode and logs; the second must give the same empty result without
    // logging again, hence one message in said.
    EXPECT_TRUE(sprite->Pixels().empty());
    EXPECT_TRUE(sprite->Pixels().empty());
    engine::Log::SetSink(previous);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("Canvas/Cut"), std::string::npos) << said[0];
}

TEST_F(ResourcesTest, AssetHandlesThrowFileNotFoundNamingWhatIsMissing) {
    auto clip = engine::Asset<engine::AudioClip>::Load("Sounds/Beep");
    EXPECT_EQ(clip.path(), "Sounds/Beep");
    EXPECT_EQ(clip.get(), Resources::LoadAudioClip("Sounds/Beep").get());
    try {
        engine::Asset<engine::AudioClip>::Load("Sounds/Nope");
        ADD_FAILURE() << "no error";
    } catch (const engine::FileNotFoundError& e) {
        EXPECT_EQ(e.path(), "Sounds/Nope");
        EXPECT_STREQ(e.what(), "no sound clip at resource path \"Sounds/Nope\"");
    }
}

TEST_F(ScratchRootTest, SymlinksOutOfTheRootAreMissingAndInsideItAreFollowed) {
    Write(outside() / "Secret.txt", "secret");
    Write(outside() / "Hats/Stolen.json", R"({"name": "Stolen"})");
    Write(root() / "Real/Kept.txt", "kept");
    // One link is the last part of its path and another is a folder in the middle, so checking
    // only the final file for being a link would not pass.
    fs::create_symlink(outside() / "Secret.txt", root() / "Leak.txt");
    fs::create_symlink(outside() / "Hats", root() / "Hats");
    fs::create_symlink(root() / "Real", root() / "Alias");
    EXPECT_FALSE(Resources::LoadText("Leak"));
    EXPECT_FALSE(Resources::LoadTemplate("Hats/Stolen"));
    EXPECT_FALSE(engine::Asset<engine::GameObject>::LoadAll("Hats"));
    ASSERT_TRUE(Resources::LoadText("Alias/Kept"));
    EXPECT_EQ(Resources::LoadText("Alias/Kept")->text, "kept");
}

TEST_F(ScratchRootTest, EmptyFolderGivesAnEmptyListAndTextLosesItsByteOrderMark) {
    fs::create_directories(root() / "Canvas/Flags");
    auto flags = engine::Asset<engine::Sprite>::LoadAll("Canvas/Flags");
    ASSERT_TRUE(flags);
    EXPECT_TRUE(flags->empty());
    // A hex escape runs on over the hex digits that follow, and Z is none, so \xBF ends there. A
    // name starting with A to F would be swallowed into the escape.
    Write(root() / "Util/Names.txt", "\xEF\xBB\xBFZoe\n");
    EXPECT_EQ(Resources::LoadText("Util/Names")->text, "Zoe\n");
}

TEST_F(ScratchRootTest, TemplatesThatReferToThemselvesAreLoadErrors) {
    Write(root() / "A.json",
          R"({"name": "A", "components": [{"type": "AssetProbe", "player": "B"}]})");
    Write(root() / "B.json",
          R"({"name": "B", "components": [{"type": "AssetProbe", "player": "A"}]})");
    try {
        // Loading A needs B, which asks for A again while A is unfinished. The error names A.json
        // as the file asked for twice, and the referrers list the way back to it: A.json, then
        // B.json.
        Resources::LoadTemplate("A");
        ADD_FAILURE() << "no error";
    } catch (const engine::LoadError& e) {
        EXPECT_EQ(e.file(), "A.json");
        EXPECT_EQ(e.referrers(), (std::vector<std::string>{"A.json", "B.json"}));
    }
    // Nothing stays half-loaded: after fixing the file, both load.
    Write(root() / "B.json", R"({"name": "B"})");
    ASSERT_TRUE(Resources::LoadTemplate("A"));
    EXPECT_EQ(Resources::LoadTemplate("A")->GetComponent<asset_test::AssetProbe>()->player->name,
              "B");
}

TEST_F(ScratchRootTest, TemplateChainsAreBoundedAndAnErrorNamesTheWholeChain) {
    auto refersTo = [](const std::string& name, const std::string& next) {
        return R"({"name": ")" + name + R"(", "components": [{"type": "AssetProbe", "player": ")" +
               next + R"("}]})";
    };
    // Far longer than the stack could follow.
    for (int i = 0; i < 1000; ++i)
        Write(root() / (Numbered("T", i) + ".json"),
              refersTo(Numbered("T", i), Numbered("T", i + 1)));
    try {
        Resources::LoadTemplate("T0");
        ADD_FAILURE() << "no error";
    } catch (const engine::LoadError& e) {
        // T0 to T31 are the 32 allowed links, so T32 is the first file refused. The load never
        // gets near T999, whose successor T1000 is not written.
        EXPECT_EQ(e.file(), "T32.json");
        EXPECT_EQ(e.problem(), "template references are chained more than 32 deep");
        ASSERT_EQ(e.referrers().size(), Resources::kMaxTemplateChain);
        EXPECT_EQ(e.referrers().front(), "T0.json");
        EXPECT_EQ(e.referrers().back(), "T31.json");
    }

    Write(root() / "A.json", refersTo("A", "B"));
    Write(root() / "B.json", refersTo("B", "C"));
    Write(root() / "C.json",
          R"({"name": "C", "components": [{"type": "AssetProbe", "count": "many"}]})");
    Write(root() / "S.json",
          R"({"roots": [{"name": "S", "components": [{"type": "AssetProbe", "player": "A"}]}]})");
    try {
        Resources::LoadTemplate("A");
        ADD_FAILURE() << "no error";
    } catch (const engine::LoadError& e) {
        EXPECT_EQ(e.file(), "C.json");
        EXPECT_EQ(e.field(), "AssetProbe.count");
        // The referrers run from the file first asked for to the one before the faulty file; only
        // the message adds C.json at the end of the chain.
        EXPECT_EQ(e.referrers(), (std::vector<std::string>{"A.json", "B.json"}));
        EXPECT_EQ(std::string(e.what()),
                  "C.json: object \"C\", field \"AssetProbe.count\": expected a whole number, "
                  "got \"many\" (reached from A.json -> B.json -> C.json)");
    }
    engine::Scene scene;
    try {
        engine::SceneLoader::Load(scene, "S");
        ADD_FAILURE() << "no error";
    } catch (const engine::LoadError& e) {
        EXPECT_EQ(e.referrers(), (std::vector<std::string>{"S.json", "A.json", "B.json"}));
    }
    // A failed load must not leave some of the scene's roots behind.
    EXPECT_TRUE(scene.roots().empty());
}

// The limits together must fit the stack: the longest chain of templates, with objects nested
// through them as deep as allowed, loads; one level more is an error naming the chain.
TEST_F(ScratchRootTest, ObjectsNestAtMostTheLimitCountedThroughTemplateChains) {
    const int chain = int(Resources::kMaxTemplateChain);
    // Each template's top object sits one level below the leaf that names it.
    auto write = [&](int lastLevels) {
        // T0 would otherwise come from the cache on the second round, and the deeper files would
        // never be read.
        Resources::ClearCache();
        for (int t = 0; t < chain; ++t) {
            std::string text = R"({"name": "Leaf")";
            if (t + 1 < chain)
                text += R"(, "components": [{"type": "AssetProbe", "player": "T)" +
                        std::to_string(t + 1) + R"("}])";
            text += "}";
            for (int d = 0; d < (t + 1 < chain ? 3 : lastLevels); ++d)
                text = R"({"name": "N", "children": [)" + text + "]}";
            Write(root() / (Numbered("T", t) + ".json"), text);
        }
    };
    // Counting T0's top object as level 0, each template but the last takes four levels, its leaf
    // inside three wrappers, so T1 starts at 4 and T31 at 4 * 31 = 124. With this many wrappers,
    // the last leaf sits exactly at kMaxDepth.
    const int lastLevels = engine::ObjectReader::kMaxDepth - 4 * (chain - 1);
    write(lastLevels);
    ASSERT_TRUE(Resources::LoadTemplate("T0"));
    write(lastLevels + 1);
    try {
        Resources::LoadTemplate("T0");
        ADD_FAILURE() << "no error";
    } catch (const engine::LoadError& e) {
        EXPECT_EQ(e.file(), "T31.json");
        EXPECT_NE(e.problem().find("objects nest too deep"), std::string::npos) << e.problem();
        EXPECT_EQ(e.referrers().size(), size_t(chain - 1));
    }
}

TEST_F(ScratchRootTest, FilesLargerThanTheLimitAreLoadErrors) {
    Write(root() / "Big.txt", "");
    // Growing the file on disk avoids building a 64 MiB string in memory, and one byte over is the
    // smallest size that must fail.
    fs::resize_file(root() / "Big.txt", Resources::kMaxFileSize + 1);
    try {
        Resources::LoadText("Big");
        ADD_FAILURE() << "no error";
    } catch (const engine::LoadError& e) {
        EXPECT_EQ(e.file(), "Big.txt");
        EXPECT_EQ(e.problem(), "is larger than 64 MiB");
    }
}

TEST_F(ScratchRootTest, MalformedMaterialsNameTheProperty) {
    // Each text breaks one thing. A fault inside a group is named with a dot, as colors._Color for
    // two numbers where a colour needs more, while a group of the wrong type is named alone.
    struct Case {
        const char* json;
        const char* field;
    } cases[] = {
        {R"({"shader": 3})", "shader"},
        {R"({"shader": "S", "colors": {"_Color": [1, 0]}})", "colors._Color"},
        {R"({"shader": "S", "floats": {"_Glossiness": "high"}})", "floats._Glossiness"},
        {R"({"shader": "S", "floats": [1]})", "floats"},
        {R"({"shader": "S", "texture": "a"})", "texture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        Write(root() / "M.json", c.json);
        Resources::ClearCache();
        try {
            Resources::LoadMaterial("M");
            ADD_FAILURE() << "no error";
        } catch (const engine::LoadError& e) {
            EXPECT_EQ(e.file(), "M.json");
            EXPECT_EQ(e.field(), c.field);
        }
    }
}

}  // namespace
