/*
 * Checks the committed .glb models from two sides. The GeneratedModels tests start the generator
 * as a separate program through the shell, once into a temporary folder whose files are compared
 * with the committed ones and once into a path that cannot be a folder. The GameModels tests load
 * the committed files through Resources, so they need its root set first, and then examine joints,
 * bones, materials and bounds. Both kinds read the source tree at RAILLEAP_SOURCE_DIR, so a model
 * that is regenerated but not committed still counts as the old one here.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/GeneratedFiles.h"

#if RAILLEAP_NATIVE_TESTS  // starts the generator as a program
// The committed models against the generator, and what the game finds in them.
namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Resources;

const fs::path kResources = fs::path(RAILLEAP_SOURCE_DIR) / "resources";

TEST(GeneratedModels, CommittedModelsAreWhatTheGeneratorWritesNow) {
    // The process id keeps test programs running at the same time out of each other's folder. Ids
    // are reused, so anything left under the same name is removed before the generator starts.
    const fs::path out = fs::temp_directory_path() / ("artgen-" + std::to_string(::getpid()));
    fs::remove_all(out);
    const std::string cmd = std::string(RAILLEAP_ARTGEN) + " " + out.string() + " >/dev/null";
    const int raw = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code. WIFEXITED is tested first because
    // WEXITSTATUS means something only for a program that ended by itself; one killed by a signal
    // fails here too.
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
    const auto written = testing_support::FilesUnder(out / "Models", ".glb");
    // FilesUnder has already read the written files into memory, so the temporary folder can be
    // deleted before the comparison.
    const auto committed = testing_support::FilesUnder(kResources / "Models", ".glb");
    fs::remove_all(out);
    testing_support::ExpectCommittedAsWritten(written, committed, "artgen resources");
}

TEST(GeneratedModels, AFolderThatCannotBeWrittenIsAFailure) {
    // A file where the folder should be: nothing can be created below it.
    const fs::path blocker =
        fs::temp_directory_path() / ("artgen-file-" + std::to_string(::getpid()));
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before the generator starts.
    std::ofstream(blocker) << "not a folder";
    // popen hands over standard output only, so standard error is merged into it for the message
    // to reach the test.
    const std::string cmd = std::string(RAILLEAP_ARTGEN) + " " + blocker.string() + " 2>&1";
    FILE* out = ::popen(cmd.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buf[256];
    // fread gives 0 at the end of the output, which ends the loop. Reading to the end before
    // pclose keeps the generator from blocking on a full pipe while the test waits for it.
    while (size_t n = std::fread(buf, 1, sizeof buf, out))
        text.append(buf, n);
    const int raw = ::pclose(out);
    fs::remove(blocker);
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) != 0) << text;
    EXPECT_NE(text.find("artgen: cannot"), std::string::npos) << text;
}

class GameModels : public ::testing::Test {
  protected:
    // The root is static state shared by the whole test program, so it is set before each load and
    // replaced in TearDown rather than left for the next suite.
    void SetUp() override { ASSERT_TRUE(Resources::SetRoot(kResources)); }
    void TearDown() override { Resources::SetRoot({}); }
};

TEST_F(GameModels, PersonHasNamedJointsAHatPlaceAndASkinnedBodyInTheCharacterMaterial) {
    auto figure = Resources::LoadTemplate("Models/Person");
    ASSERT_TRUE(figure);
    engine::Scene scene;
    GameObject* person = engine::Instantiate(*figure);
    ASSERT_NE(person, nullptr);
    // Each joint under its parent, as the animation and the equipment look them up.
    const char* paths[] = {"Hips",
                           "Hips/LegL",
                           "Hips/LegR",
                           "Hips/Spine",
                           "Hips/Spine/Head",
                           "Hips/Spine/Head/HatPlace",
                           "Hips/Spine/Head/EyeL",
                           "Hips/Spine/Head/EyeR",
                           "Hips/Spine/ArmL",
                           "Hips/Spine/ArmR",
                           "Body"};
    std::map<std::string, engine::Transform*> found;
    for (const char* path : paths) {
        // Walks the path one name at a time: "Hips/Spine/Head" looks up Hips, then Spine below it,
        // then Head, whose missing slash empties the rest and ends the loop. A name that is not
        // found gives null and stops the walk early.
        engine::Transform* t = &person->transform();
        std::string rest = path;
        while (t && !rest.empty()) {
            const size_t slash = rest.find('/');
            t = t->Find(rest.substr(0, slash));
            rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
        }
        EXPECT_NE(t, nullptr) << path;
        found[path] = t;
    }
    engine::Transform* body = found["Body"];
    ASSERT_NE(body, nullptr);
    auto* skinned = body->gameObject().GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(skinned, nullptr);
    // The order matters: a vertex stores its joint as an index, so this list has to match the
    // generator's joint list entry by entry. HatPlace and Body are looked up above but move no
    // vertices, so they are not bones.
    const char* bones[] = {
        "Hips",      "Hips/Spine", "Hips/Spine/Head",      "Hips/Spine/ArmL",     "Hips/Spine/ArmR",
        "Hips/LegL", "Hips/LegR",  "Hips/Spine/Head/EyeL", "Hips/Spine/Head/EyeR"};
    ASSERT_EQ(skinned->bones.size(), std::size(bones));
    for (size_t i = 0; i < std::size(bones); ++i)
        EXPECT_EQ(skinned->bones[i].get(), found[bones[i]]) << bones[i];

    // At rest every bone leaves its vertices where they were modelled.
    glm::mat4 matrices[engine::SkinnedMeshRenderer::kMaxBones];
    const int count = int(std::size(bones));
    ASSERT_EQ(skinned->BoneMatrices(matrices), count);
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                EXPECT_NEAR(matrices[i][c][r], c == r ? 1.0f : 0.0f, 1e-5f) << bones[i];

    // The outfit comes first: the game greys and re-dyes the first material.
    ASSERT_EQ(skinned->materials.size(), 2u);
    // Checked by index because the outfit's place in the list is what the game relies on; the same
    // two materials swapped would fail.
    EXPECT_EQ(skinned->materials[0].path(), "Materials/Character");
    EXPECT_EQ(skinned->materials[1].path(), "Materials/CharacterDetail");
    const engine::Material* outfit = skinned->sharedMaterial();
    ASSERT_NE(outfit, nullptr);
    for (const char* property : {"_Color", "_ColorDimCurve", "_OutlineColor"})
        EXPECT_TRUE(outfit->HasColor(property)) << property;

    // Feet on the ground and the hat's anchor on top of the hair.
    const engine::Mesh* mesh = skinned->ResolveMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_NEAR(mesh->boundsMin.y, 0.0f, 1e-4f);
    // With the numbers in Person.cpp the anchor stands at 0.42 + 0.07 + 0.41 + 0.54 = 1.44, and
    // the hair cap's top at 0.90 + 0.47 + 0.07 = 1.44. The margin lets either move by up to 3 cm
    // against the other.
    const float hatY = found["Hips/Spine/Head/HatPlace"]->position().y;
    EXPECT_GT(hatY, mesh->boundsMax.y - 0.03f);
    EXPECT_LT(hatY, mesh->boundsMax.y + 0.03f);
}

TEST_F(GameModels, EveryModelDrawsOnlyWithTheGamesMaterials) {
    for (const auto& e : fs::directory_iterator(kResources / "Models")) {
        // Resource paths carry no extension, so Person.glb is loaded as "Models/Person".
        const std::string path = "Models/" + e.path().stem().string();
        SCOPED_TRACE(path);
        auto model = Resources::LoadTemplate(path);
        ASSERT_TRUE(model);
        const auto renderers = model->GetComponentsInChildren<engine::Renderer>(true);
        EXPECT_FALSE(renderers.empty());
        for (const engine::Renderer* r : renderers) {
            const std::string name = r->gameObject().name;
            const engine::Mesh* mesh = r->ResolveMesh();
            ASSERT_NE(mesh, nullptr) << name;
            EXPECT_FALSE(mesh->vertices.empty()) << name;
            // A material name that missed the game's files would draw in the file's colour.
            ASSERT_EQ(r->materials.size(), mesh->parts.size()) << name;
            for (const auto& m : r->materials)
                EXPECT_TRUE(m.get()) << name;
        }
    }
}

}  // namespace
#endif
