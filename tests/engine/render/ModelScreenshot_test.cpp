#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/GltfFixture.h"
#include "engine/render/Light.h"
#include "engine/render/MeshLibrary.h"
#include "support/ScreenshotRig.h"

#if RAILLEAP_NATIVE_TESTS  // draws with a GL driver
// An artist's textured model and its mirror image, drawn at the phone's size: a box painted
// in four quadrants (red, green over blue, white) on a node of its own, and the same box on a
// node whose matrix mirrors x. The box sits at x = 1 in the file, so the mirror puts its twin
// at x = -1 with the picture reversed; read the wrong way, the twin would sit on the first
// one, or show its inside.
namespace {

namespace fs = std::filesystem;
using testing_support::GltfFixture;
using Json = GltfFixture::Json;
using testing_support::ScreenshotRig;

TEST(ModelScreenshot, ATexturedBoxAndItsMirrorImageShowTheirPicturesTheRightWayRound) {
    ScreenshotRig rig;
    std::string error;
    ASSERT_TRUE(rig.Open(error)) << error;
    const fs::path root =
        fs::temp_directory_path() / ("railleap_model_shot_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Models");
    GltfFixture box = GltfFixture::Box();
    for (size_t i = 0; i < box.positions.size(); i += 3)
        box.positions[i] += 1.0f;
    box.picture = GltfFixture::Png(2, 2, [](int x, int y) {
        const uint32_t c[2][2] = {{0xff0000ff, 0x00ff00ff}, {0x0000ffff, 0xffffffff}};
        return c[y][x];
    });
    box.material = Json::object({{"name", "Painted"}});
    box.nodes = Json::array({Json{{"name", "Original"}, {"mesh", 0}},
                             {{"name", "Twin"},
                              {"mesh", 0},
                              {"matrix", {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}}});
    for (auto& [name, bytes] : box.Files("Pair", GltfFixture::Store::Files))
        std::ofstream(root / "Models" / name, std::ios::binary) << bytes;
    ASSERT_TRUE(engine::Resources::SetRoot(root));
    engine::MeshLibrary::Clear();
    {
        engine::Scene scene;
        engine::GameObject* cam = scene.CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().localPosition = {0, 0, -6};
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->backgroundColor = {0.1f, 0.1f, 0.1f, 1};
        camera->fogEnd = 0;
        // Straight along +z: the faces towards the camera are fully lit.
        scene.CreateGameObject("Sun")->AddComponent<engine::Light>();
        auto pair = engine::Resources::LoadTemplate("Models/Pair");
        ASSERT_TRUE(pair);
        engine::Instantiate(*pair);
        rig.Shoot(scene, "model_mirror_pair");

        // The file's x = 1 is our x = -1 (x is mirrored on the way in), on the left of a
        // camera looking along +z; the twin is on the right.
        struct Probe {
            const char* where;
            glm::vec3 at;
            glm::vec3 colour;
        } probes[] = {
            {"original, top left", {-1.25f, 0.25f, -0.5f}, {1, 0, 0}},
            {"original, top right", {-0.75f, 0.25f, -0.5f}, {0, 1, 0}},
            {"original, bottom left", {-1.25f, -0.25f, -0.5f}, {0, 0, 1}},
            {"original, bottom right", {-0.75f, -0.25f, -0.5f}, {1, 1, 1}},
            {"twin, top left", {0.75f, 0.25f, -0.5f}, {0, 1, 0}},
            {"twin, top right", {1.25f, 0.25f, -0.5f}, {1, 0, 0}},
            {"twin, bottom left", {0.75f, -0.25f, -0.5f}, {1, 1, 1}},
            {"twin, bottom right", {1.25f, -0.25f, -0.5f}, {0, 0, 1}},
            {"between them", {0, 0, -0.5f}, {0.1f, 0.1f, 0.1f}},
        };
        for (const Probe& p : probes) {
            glm::ivec3 c = rig.At(glm::vec2(camera->WorldToScreenPoint(p.at)));
            EXPECT_TRUE(ScreenshotRig::Near(c, p.colour, 40))
                << p.where << ": " << ScreenshotRig::Str(c);
        }
    }
    engine::Resources::SetRoot({});
    engine::MeshLibrary::Clear();
    rig.Close();
    fs::remove_all(root);
}

}  // namespace
#endif
