/*
 * Writes small models into a temporary resource folder, loads them through Resources or reads them
 * with GltfReader, and checks the mesh, nodes, refusal or warning that comes out. GltfFixture
 * supplies the model: a test changes its data first, takes the JSON from Document(), changes that
 * where needed, and turns both into file contents with Files(). The resource root and the mesh
 * library are shared by the whole process, so the test class sets them up and clears them around
 * each test. MeshOf serves the models that load, Refusal those that must not.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "engine/assets/LoadError.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/GltfFixture.h"
#include "engine/render/GltfReader.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"

// Models as the common exporters write them: JSON with files beside it or data URIs, or
// binary; with pictures, mirrors, strips and fans; and the ones we cannot read, each refused
// with what the artist should do.
namespace {

namespace fs = std::filesystem;
using engine::Resources;
using testing_support::GltfFixture;
using Store = GltfFixture::Store;
using Json = GltfFixture::Json;

// A 2 x 2 picture: red, green over blue, white.
std::string Quadrants() {
    return GltfFixture::Png(2, 2, [](int x, int y) {
        // Packed as 0xRRGGBBAA and listed by rows from the top, hence c[y][x].
        const uint32_t c[2][2] = {{0xff0000ff, 0x00ff00ff}, {0x0000ffff, 0xffffffff}};
        return c[y][x];
    });
}

// Gives each test a folder of its own with the resource root one level inside it, so a test can
// also put files outside the root and still have them removed at the end.
class GltfFormatTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        _base = fs::temp_directory_path() /
                ("railleap_formats_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder of the same name.
        fs::remove_all(_base);
        _root = _base / "resources";
        fs::create_directories(_root);
        ASSERT_TRUE(Resources::SetRoot(_root));
        // Tests reuse paths under Models, so a mesh kept from an earlier test must not answer for
        // this one.
        engine::MeshLibrary::Clear();
    }
    void TearDown() override {
        // The root is reset and the meshes are dropped before the folder they came from is
        // deleted.
        Resources::SetRoot({});
        engine::MeshLibrary::Clear();
        fs::remove_all(_base);
    }
    // The name is relative to the resource root and its folders are made as needed. The stream is
    // binary so that the bytes of a .glb or PNG are written unchanged.
    void Write(const fs::path& name, const std::string& bytes) {
        fs::create_directories((_root / name).parent_path());
        std::ofstream(_root / name, std::ios::binary) << bytes;
    }
    // Takes the map that GltfFixture::Files returns, whose keys are file names without a folder.
    void Write(const std::string& folder, const std::map<std::string, std::string>& files) {
        for (auto& [name, bytes] : files)
            Write(fs::path(folder) / name, bytes);
    }
    // The mesh of the model's first node with one.
    const engine::Mesh* MeshOf(const std::string& path) {
        auto model = Resources::LoadTemplate(path);
        if (!model) return nullptr;
        // A depth-first walk with its own stack. The last child is looked at first, which makes no
        // difference here because the models given to MeshOf have one mesh node. The pointers own
        // nothing; model keeps the objects alive during the walk.
        std::vector<const engine::GameObject*> open{model.get()};
        while (!open.empty()) {
            const engine::GameObject* o = open.back();
            open.pop_back();
            if (auto* r = o->GetComponent<engine::MeshRenderer>()) return r->ResolveMesh();
            for (auto& c : o->children())
                open.push_back(c.get());
        }
        return nullptr;
    }
    // The problem of the LoadError that loading the template gives, or "" when it loads.
    std::string Refusal(const std::string& path) {
        // Only a LoadError is turned into text; any other exception escapes and fails the test. A
        // model that loads when it should not gives "", in which no expected message is found.
        try {
            Resources::LoadTemplate(path);
            return "";
        } catch (const engine::LoadError& e) {
            return e.what();
        }
    }
    fs::path _base, _root;
};

TEST_F(GltfFormatTest, ATexturedBoxLoadsTheSameFromEveryWayOfStoringIt) {
    GltfFixture box = GltfFixture::Box();
    box.picture = Quadrants();
    box.material = {{"name", "Paint"},
                    {"pbrMetallicRoughness", Json::object({{"baseColorFactor", {1, 1, 0.5, 1}}})}};
    // The three ways of storing get different names, so each is loaded from its own files.
    Write("Models", box.Files("Files", Store::Files));
    Write("Models", box.Files("Embedded", Store::DataUris));
    Write("Models", box.Files("Binary", Store::Binary));
    // A .gltf under a .glb name, as a renamed export, is read by what it holds.
    Write("Models/Renamed.glb", box.Files("Renamed", Store::DataUris).at("Renamed.gltf"));
    // Files may sit in other folders under the root.
    Json doc = box.Document();
    // The fixture keeps a buffer URI that is already set but still returns the bytes under
    // "Crate.bin", so they are written below under the unescaped name that the URI stands for.
    doc["buffers"][0]["uri"] = "Crate%20Data.bin";  // exporters escape spaces
    // Relative to the .gltf in Models/Crates, two folders up is the resource root, so this stays
    // inside it.
    doc["images"][0]["uri"] = "../../Textures/Crate.png";
    auto files = box.Files("Crate", Store::Files, doc);
    Write("Models/Crates/Crate.gltf", files.at("Crate.gltf"));
    Write("Models/Crates/Crate Data.bin", files.at("Crate.bin"));
    Write("Textures/Crate.png", files.at("Crate.png"));

    for (const char* path : {"Models/Files", "Models/Embedded", "Models/Binary", "Models/Renamed",
                             "Models/Crates/Crate"}) {
        SCOPED_TRACE(path);
        const engine::Mesh* mesh = MeshOf(path);
        ASSERT_NE(mesh, nullptr);
        // Without normals in the file each triangle is shaded flat, on corners of its own.
        EXPECT_EQ(mesh->vertices.size(), 36u);
        // The box's first face looks along +z and its last along -y, so the first and last corners
        // show that the faces kept their order. Mirroring x changes neither normal.
        EXPECT_EQ(mesh->vertices[0].normal, glm::vec3(0, 0, 1));
        EXPECT_EQ(mesh->vertices[35].normal, glm::vec3(0, -1, 0));
        // Six faces of two triangles with three corners each.
        EXPECT_EQ(mesh->indices.size(), 36u);
        ASSERT_EQ(mesh->parts.size(), 1u);
        const engine::SubMesh& part = mesh->parts[0];
        EXPECT_EQ(part.color, (engine::Color{1, 1, 0.5f, 1}));
        ASSERT_TRUE(part.texture);
        EXPECT_EQ(part.texture->width, 2);
        EXPECT_EQ(part.texture->height, 2);
        // Rows top first: red at the top left, white at the bottom right.
        EXPECT_EQ(
            std::vector<uint8_t>(part.texture->pixels.begin(), part.texture->pixels.begin() + 4),
            (std::vector<uint8_t>{255, 0, 0, 255}));
        // Byte 12 starts the fourth pixel, at four bytes a pixel. Its red is 255 in white but
        // would be 0 in the green or blue pixel.
        EXPECT_EQ(part.texture->pixels[12], 255);
        // The first face's corners keep their uv.
        EXPECT_EQ(mesh->vertices[0].uv, glm::vec2(0, 1));
        // The third corner is the face's upper right, (1, 1), which the fixture gives uv ((1 + 1)
        // / 2, (1 - 1) / 2) = (1, 0).
        EXPECT_EQ(mesh->vertices[2].uv, glm::vec2(1, 0));
        // A renderer naming the model's mesh finds it without the template.
        engine::MeshLibrary::Clear();
        // With the library just cleared, Find has to get the mesh from the model's path and the
        // mesh's name; "Shape" is the name the fixture writes.
        engine::MeshSource source;
        source.model = path;
        source.mesh = "Shape";
        EXPECT_NE(engine::MeshLibrary::Find(source), nullptr);
    }
}

TEST_F(GltfFormatTest, TextureTransformMovesTheUvAndTheRightSetIsRead) {
    GltfFixture box = GltfFixture::Box();
    box.picture = Quadrants();
    Json doc = box.Document();
    doc["extensionsUsed"] = Json::array({"KHR_texture_transform"});
    // A reader has to refuse a required extension it does not support, so loading at all shows
    // that this one is accepted.
    doc["extensionsRequired"] = Json::array({"KHR_texture_transform"});
    doc["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"]["extensions"] =
        Json::object({{"KHR_texture_transform", {{"offset", {0.5, 0.25}}, {"scale", {0.5, 2}}}}});
    Write("Models", box.Files("Moved", Store::DataUris, doc));
    const engine::Mesh* mesh = MeshOf("Models/Moved");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertices[0].uv, glm::vec2(0.5f, 2.25f));  // (0, 1) * scale + offset
    EXPECT_EQ(mesh->vertices[2].uv, glm::vec2(1.0f, 0.25f));  // (1, 0)

    // A quarter turn takes u = 1 to v = 1 (the UVs turn counter-clockwise).
    doc["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"]["extensions"] =
        Json::object({{"KHR_texture_transform", Json::object({{"rotation", M_PI / 2}})}});
    // Written under a new name, so nothing kept for Models/Moved can be taken for it.
    Write("Models", box.Files("Turned", Store::DataUris, doc));
    mesh = MeshOf("Models/Turned");
    ASSERT_NE(mesh, nullptr);
    // The corner with uv (1, 0) must land on (0, 1). The cosine of a quarter turn is not exactly 0
    // in floating point, hence the tolerance.
    EXPECT_NEAR(mesh->vertices[2].uv.x, 0.0f, 1e-6f);
    EXPECT_NEAR(mesh->vertices[2].uv.y, 1.0f, 1e-6f);
}

TEST_F(GltfFormatTest, StripsAndFansBecomeTriangleListsFacingTheSameWay) {
    // A square facing +z in glTF, given as a strip (one degenerate join to skip) and a fan
    // around its centre.
    struct Case {
        const char* name;
        // The glTF primitive mode: 4 is a triangle list, 5 a strip, 6 a fan.
        int mode;
        std::vector<float> corners;
        std::vector<uint16_t> indices;
        // Counts what is left without degenerate triangles. The strip 0 1 2 3 3 3 has six indices
        // and so four candidates: 0 1 2, 1 2 3, 2 3 3 and 3 3 3. The last two repeat a corner and
        // drop out, leaving 2. "Short" has two indices, too few for one triangle.
        size_t triangles;
    } cases[] = {
        {"Strip", 5, {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, {0, 1, 2, 3, 3, 3}, 2},
        {"Fan", 6, {0.5f, 0.5f, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {0, 1, 2, 3, 4, 1}, 4},
        {"List", 4, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {0, 1, 2, 0, 2, 3}, 2},
        {"Short", 5, {0, 0, 0, 1, 0, 0, 1, 1, 0}, {0, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GltfFixture f;
        f.mode = c.mode;
        f.positions = c.corners;
        f.indices = c.indices;
        Write("Models", f.Files(c.name, Store::DataUris));
        const engine::Mesh* mesh = MeshOf(std::string("Models/") + c.name);
        // Holds for "Short" too: a part without triangles still gives a mesh, only an empty one.
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->indices.size(), c.triangles * 3);
        // Mirroring x alone would make every triangle clockwise, so the order of the corners has
        // to be turned as well. In a strip every second triangle also runs the other way round: 1
        // 2 3 of the square is clockwise in the file as it stands.
        for (size_t i = 0; i < mesh->indices.size(); i += 3) {
            glm::vec3 a = mesh->vertices[mesh->indices[i]].position,
                      b = mesh->vertices[mesh->indices[i + 1]].position,
                      d = mesh->vertices[mesh->indices[i + 2]].position;
            // Counter-clockwise from +z here as in the file, x mirrored on the way in.
            EXPECT_GT(glm::cross(b - a, d - a).z, 0.0f) << "triangle " << i / 3;
        }
    }
}

TEST_F(GltfFormatTest, NodeMatricesKeepTheirMirrorAndTurn) {
    // A turn about a slanted axis mixes all three axes, so a swapped axis or a wrong sign shows up
    // in the result.
    const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), 0.7f, glm::normalize(glm::vec3(1, 2, 3)));
    struct Case {
        const char* name;
        glm::mat4 matrix;
    } cases[] = {
        {"Mirror", glm::scale(glm::mat4(1.0f), {-1, 1, 1})},
        {"MirrorInZ", glm::translate(glm::mat4(1.0f), {1, 2, 3}) * turn *
                          glm::scale(glm::mat4(1.0f), {2, 3, -0.5f})},
        {"TurnedAndStretched", turn * glm::scale(glm::mat4(1.0f), {2, 2, 4})},
        {"MirroredTwice", glm::scale(glm::mat4(1.0f), {-1, -1, 1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GltfFixture f = GltfFixture::Box();
        // Both glm and glTF store matrices column by column, so the sixteen floats are copied in
        // memory order.
        f.nodes = Json::array({Json{
            {"mesh", 0}, {"matrix", std::vector<float>(&c.matrix[0][0], &c.matrix[0][0] + 16)}}});
        Json doc = f.Document();
        std::string glb = f.Files("M", Store::Binary, doc).at("M.glb");
        // Read without Resources, so the node's position, rotation and scale are checked as the
        // reader gives them.
        engine::GltfModel model = engine::GltfReader::Read(glb, "M.glb");
        ASSERT_EQ(model.nodes.size(), 1u);
        const auto& n = model.nodes[0];
        // Put back together, the node is the file's matrix with x mirrored as every model is.
        const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), {-1, 1, 1});
        // The mirror is its own inverse: the right one undoes the mirroring of the corners, the
        // left one mirrors the result. A translation of (1, 2, 3) becomes (-1, 2, 3), while a pure
        // scale stays as it was.
        const glm::mat4 want = mirror * c.matrix * mirror;
        // A rotation cannot hold a reflection, so a mirrored matrix needs a negative scale.
        // Several pairs of rotation and scale give the same matrix, two negative scales being also
        // a half turn, so the product is compared and not its parts.
        const glm::mat4 got = glm::translate(glm::mat4(1.0f), n.position) *
                              glm::mat4_cast(n.rotation) * glm::scale(glm::mat4(1.0f), n.scale);
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(got[i][k], want[i][k], 1e-5f) << i << "," << k;
    }
    GltfFixture f = GltfFixture::Box();
    f.nodes = Json::array(
        {Json{{"mesh", 0}, {"matrix", {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}}});
    engine::GltfModel model =
        engine::GltfReader::Read(f.Files("M", Store::Binary).at("M.glb"), "M.glb");
    // Here the parts do matter: a plain mirror in x must come out as x scale -1, not as another
    // axis negated together with a turn.
    EXPECT_EQ(model.nodes[0].scale, glm::vec3(-1, 1, 1));
}

TEST_F(GltfFormatTest, WhatCannotBeReadIsRefusedSayingWhatToDo) {
    const float nan = std::numeric_limits<float>::quiet_NaN(),
                inf = std::numeric_limits<float>::infinity();
    // Beside the resource root, not under it. The file exists, so a refusal has to come from where
    // it lies and not from its absence.
    fs::create_directories(_base / "elsewhere");
    std::ofstream(_base / "elsewhere/secret.bin") << std::string(400, 'x');
    std::string huge = Quadrants();
    // The picture's header claims 5000 x 5000; the bound is checked before decoding.
    const uint32_t side = __builtin_bswap32(5000);
    // In a PNG the width is at byte 16 and the height at byte 20, after the 8-byte signature and
    // the length and type of the first chunk. Both are big-endian, hence the swapped bytes. 5000 x
    // 5000 is 25000000 pixels, above the bound of 16777216.
    std::memcpy(&huge[16], &side, 4);
    std::memcpy(&huge[20], &side, 4);

    // Each case changes the model's data, then its JSON.
    using Data = std::function<void(GltfFixture&)>;
    using Doc = std::function<void(Json&)>;
    // Captures the text by value because the returned function is called long after this one has
    // ended.
    auto uri = [](std::string to) { return [to](Json& d) { d["buffers"][0]["uri"] = to; }; };
    const std::string secret = (_base / "elsewhere/secret.bin").string();
    struct Case {
        const char* name;
        // Null when the case leaves the data alone. It runs before Document(), so the counts and
        // lengths in the JSON follow the change.
        Data data;
        // Null when the case leaves the JSON alone. It runs after Document(), so it can make the
        // JSON disagree with the data.
        Doc doc;
        Store store;
        // A part of the message that must appear; the start of the message is checked for every
        // case in the loop below.
        std::string problem;
    } cases[] = {
        {"Draco", nullptr,
         [](Json& d) {
             d["extensionsUsed"] = Json::array({"KHR_draco_mesh_compression"});
             d["extensionsRequired"] = Json::array({"KHR_draco_mesh_compression"});
         },
         Store::Binary,
         "needs KHR_draco_mesh_compression, which this game does not read: export without "
         "compression"},
        {"Meshopt", nullptr,
         [](Json& d) { d["extensionsRequired"] = Json::array({"EXT_meshopt_compression"}); },
         Store::DataUris,
         "needs EXT_meshopt_compression, which this game does not read: export without "
         "compression"},
        {"Basis", nullptr,
         [](Json& d) { d["extensionsRequired"] = Json::array({"KHR_texture_basisu"}); },
         Store::DataUris, "export the pictures as PNG or JPEG"},
        {"Version1", nullptr,
         [](Json& d) {
             // Replaces the whole document. With DataUris the fixture adds a URI only where there
             // are buffers, so this JSON is written as it stands.
             d = {{"asset", Json::object({{"version", "1.0"}})},
                  {"meshes",
                   Json::object({{"box", Json::object({{"primitives", Json::array()}})}})}};
         },
         Store::DataUris, "is glTF 1.0, which this game does not read: export as glTF 2.0"},
        {"Version1Unmarked", nullptr,
         [](Json& d) {
             // There is no asset to read a version from, but meshes is an object keyed by name, as
             // in glTF 1.0. The "NoVersion" case keeps its array of meshes and is refused for the
             // absent version instead.
             d = Json::object({{"meshes", Json::object({{"box", Json::object()}})}});
         },
         Store::DataUris, "is glTF 1.0"},
        {"NoVersion", nullptr, [](Json& d) { d.erase("asset"); }, Store::DataUris,
         "has no asset version"},
        {"NaN", [&](GltfFixture& f) { f.positions[4] = nan; }, nullptr, Store::Binary,
         "mesh \"Shape\" has a position that is not a finite number"},
        {"Infinite", [&](GltfFixture& f) { f.positions[0] = -inf; }, nullptr, Store::Files,
         "not a finite number"},
        {"ManyJoints", nullptr,
         [](Json& d) {
             d["skins"] = Json::array({Json{{"name", "Crowd"}, {"joints", Json::array()}}});
             // Node 0 holds the mesh, so the added nodes are numbers 1 to 33, one joint more than
             // the 32 allowed.
             for (int i = 1; i <= 33; ++i) {
                 d["nodes"].push_back(Json::object());
                 d["skins"][0]["joints"].push_back(i);
             }
             d["nodes"][0]["skin"] = 0;
         },
         Store::DataUris, "skin \"Crowd\" has 33 joints; a body bends by at most 32"},
        {"Lines", [](GltfFixture& f) { f.mode = 1; }, nullptr, Store::DataUris,
         "has a part of lines, which this game does not draw: export triangles"},
        {"Outside", nullptr, uri("../../elsewhere/secret.bin"), Store::Files,
         "names the file \"../../elsewhere/secret.bin\", which lies outside the resource folder"},
        {"Absolute", nullptr, uri(secret), Store::Files, "which lies outside the resource folder"},
        {"FileScheme", nullptr, uri("file://" + secret), Store::Files,
         "which lies outside the resource folder"},
        {"MissingBuffer", nullptr, uri("gone.bin"), Store::Files,
         "names the file \"gone.bin\", which is missing"},
        {"MissingPicture", [&](GltfFixture& f) { f.picture = Quadrants(); },
         [](Json& d) { d["images"][0]["uri"] = "gone.png"; }, Store::Files,
         "picture 0 names the file \"gone.png\", which is missing"},
        {"HugePicture", [&](GltfFixture& f) { f.picture = huge; }, nullptr, Store::DataUris,
         "picture 0 (\"paint\") decodes to 5000 x 5000 pixels, more than 16777216 in all"},
        {"NotAPicture", [&](GltfFixture& f) { f.picture = "GIF89a"; }, nullptr, Store::Binary,
         "picture 0 (\"paint\") is neither PNG nor JPEG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an unchanged box, so a case's own change is the reason for its
        // refusal.
        GltfFixture f = GltfFixture::Box();
        if (c.data) c.data(f);
        Json doc = f.Document();
        if (c.doc) c.doc(doc);
        Write("Models", f.Files(c.name, c.store, doc));
        std::string problem = Refusal(std::string("Models/") + c.name);
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        // A match at position 0 means that the message begins with the model's path; ".gl" fits
        // both .gltf and .glb.
        EXPECT_EQ(problem.rfind("Models/" + std::string(c.name) + ".gl", 0), 0u) << problem;
    }

    // A glTF 1.0 binary has its own header, and a file that is no glTF at all says so.
    std::string old = "glTF";
    // The explicit length keeps the zero bytes, at which a plain C string would end. After the
    // magic come version 1 and the total length 0x14, or 20, little-endian: the 4 bytes of "glTF"
    // and these 16.
    old += std::string("\x01\0\0\0\x14\0\0\0\0\0\0\0\0\0\0\0", 16);
    Write("Models/Old.glb", old);
    EXPECT_NE(Refusal("Models/Old").find("is a glTF 1.0 binary, which this game does not read"),
              std::string::npos);
    // Neither begins with the binary's magic nor parses as JSON.
    Write("Models/Text.gltf", "solid cube\nfacet normal 0 0 1\n");
    EXPECT_NE(Refusal("Models/Text").find("neither a glTF binary (.glb) nor glTF JSON (.gltf)"),
              std::string::npos);
}

TEST_F(GltfFormatTest, ASymlinkOutOfTheRootIsRefusedLikeAPathOutOfIt) {
    fs::create_directories(_base / "elsewhere");
    GltfFixture f = GltfFixture::Box();
    auto files = f.Files("Linked", Store::Files);
    // The complete buffer, so the place it lies in is the one thing to refuse.
    std::ofstream(_base / "elsewhere/Linked.bin", std::ios::binary) << files.at("Linked.bin");
    Write("Models/Linked.gltf", files.at("Linked.gltf"));
    // The URI in the JSON is the plain "Linked.bin", which looks as if it were inside the root;
    // only following the link shows that it leads out.
    fs::create_symlink(_base / "elsewhere/Linked.bin", _root / "Models/Linked.bin");
    EXPECT_NE(Refusal("Models/Linked").find("lies outside the resource folder"), std::string::npos);
}

TEST_F(GltfFormatTest, MoreThanFourJointsOnACornerIsWarnedAboutNamingTheModel) {
    GltfFixture f = GltfFixture::Box();
    Json doc = f.Document();
    // JOINTS_1 is glTF's second set of four joints for a corner. It points at accessor 0, the
    // positions, because the test needs the attribute to be present and not its values.
    doc["meshes"][0]["primitives"][0]["attributes"]["JOINTS_1"] = 0;
    Write("Models", f.Files("Crowd", Store::DataUris, doc));
    std::vector<std::string> lines;
    // The text is copied into lines, as a string_view does not own what it shows. SetSink returns
    // the sink that was there before.
    auto old = engine::Log::SetSink([&](std::string_view m) { lines.emplace_back(m); });
    // EXPECT and not ASSERT: a failed ASSERT would leave the test before the old sink is put back,
    // and the new one refers to the local lines.
    EXPECT_NE(MeshOf("Models/Crowd"), nullptr);
    engine::Log::SetSink(old);
    // One warning for the mesh, not one for each corner. ASSERT, because lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Models/Crowd.gltf: mesh \"Shape\" has more than four joints"),
              std::string::npos)
        << lines[0];
}

}  // namespace
