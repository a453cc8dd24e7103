#include "app/ResourceWarmup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/LoadError.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"

namespace {

namespace fs = std::filesystem;
using engine::Resources;

class ResourceWarmupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("railleap_warmup_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "Prefabs");
        fs::create_directories(root / "Scenes");
        Write("Prefabs/Crate.json", R"({"name": "Crate"})");
        Write("Prefabs/Broken.json", R"({"name": )");
        Write("Scenes/Game.json", R"({"roots": []})");
        Write("Prefabs/notes.md", "not an asset");
        ASSERT_TRUE(Resources::SetRoot(root));
    }
    void TearDown() override {
        Resources::SetRoot({});
        fs::remove_all(root);
    }
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(root / path, std::ios::binary) << text;
    }
    fs::path root;
};

TEST_F(ResourceWarmupTest, ReadsEachAssetIntoTheCacheAndLeavesABrokenOneToItsLoad) {
    app::ResourceWarmup warmup;
    ASSERT_EQ(warmup.remaining(), 4u) << "every file under the root is listed";
    // A step of no time still reads one file; the last step says nothing is left.
    EXPECT_TRUE(warmup.Step(0.0));
    EXPECT_EQ(warmup.remaining(), 3u);
    while (warmup.Step(0.0)) {
    }
    EXPECT_EQ(warmup.remaining(), 0u);
    EXPECT_FALSE(warmup.Step(0.0));

    // What was read ahead is what a load gets, even with the file changed since.
    Write("Prefabs/Crate.json", R"({"name": "Changed"})");
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/Crate")->name, "Crate");
    // The broken file threw nothing while read ahead; its own load still says why.
    EXPECT_THROW(Resources::LoadTemplate("Prefabs/Broken"), engine::LoadError);
}

}  // namespace
