/*
 * Builds a small skinned glTF model in memory, writes it under a temporary resource root and
 * checks what the engine loads from it. FigureGlb describes the model through ModelWriter and
 * returns its binary bytes; a test writes those with the fixture's Write and asks Resources for
 * the path without its extension. The tests follow the result from template to mesh, then to live
 * copies placed by a prefab, then to the errors raised for damaged input. The resource root and
 * the mesh library are shared static state, so the fixture sets or clears them around each test.
 */
#include <gtest/gtest.h>
#include <tiny_gltf.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/LoadError.h"
#include "engine/assets/Resources.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Resources;

// Builds a small model the way an exporter would: two joints with a hat anchor, and a
// skinned body of two parts, one with a material the game has, one with its own colour.
class ModelWriter {
  public:
    // Appends one array to the shared byte buffer and returns the index of a new accessor with a
    // view of its own. Values are flat components, so T must have the size that componentType
    // names: the element count is worked out from bytes.
    template <class T>
    int Accessor(const std::vector<T>& values, int componentType, int type,
                 bool normalized = false) {
        size_t offset = _bytes.size();
        _bytes.resize(offset + values.size() * sizeof(T));
        std::memcpy(_bytes.data() + offset, values.data(), values.size() * sizeof(T));
        // Padding keeps the next offset a multiple of four, as glTF's alignment rules need for
        // floats. Three 16-bit indices take 6 bytes and are padded to 8, while the view's
        // byteLength stays 6.
        while (_bytes.size() % 4)
            _bytes.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = offset;
        view.byteLength = values.size() * sizeof(T);
        m.bufferViews.push_back(view);
        tinygltf::Accessor a;
        a.bufferView = int(m.bufferViews.size() - 1);
        a.componentType = componentType;
        a.type = type;
        a.normalized = normalized;
        // Twelve floats read as VEC3 give 48 / (4 * 3) = 4 elements.
        a.count = values.size() * sizeof(T) /
                  (tinygltf::GetComponentSizeInBytes(componentType) *
                   tinygltf::GetNumComponentsInType(type));
        // glTF requires bounds on positions. The fixed range is wide enough for the values used
        // here, and normals get it too because they have the same type.
        if (type == TINYGLTF_TYPE_VEC3 && componentType == TINYGLTF_COMPONENT_TYPE_FLOAT) {
            a.minValues = {-10, -10, -10};
            a.maxValues = {10, 10, 10};
        }
        m.accessors.push_back(a);
        return int(m.accessors.size() - 1);
    }

    // The buffer is attached only here, once the accessors have added their bytes; the last
    // argument selects the binary container over JSON text.
    std::string Glb() {
        tinygltf::Buffer buffer;
        buffer.data = _bytes;
        m.buffers = {buffer};
        std::ostringstream out;
        tinygltf::TinyGLTF writer;
        writer.WriteGltfSceneToStream(&m, out, false, true);
        return out.str();
    }

    tinygltf::Model m;

  private:
    std::vector<unsigned char> _bytes;
};

// badIndex puts an index past the vertices; claimedPositions, when set, is the count the
// positions' accessor claims, whatever its buffer holds.
std::string FigureGlb(uint32_t badIndex = 0, size_t claimedPositions = 0) {
    ModelWriter w;
    int pos = w.Accessor(std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1},
                         TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3);
    int nrm = w.Accessor(std::vector<float>{1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0},
                         TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3);
    int uv = w.Accessor(std::vector<float>{0, 0, 1, 0, 0, 1, 1, 1}, TINYGLTF_COMPONENT_TYPE_FLOAT,
                        TINYGLTF_TYPE_VEC2);
    // Normalized bytes stand for 0 to 1, so the last vertex's alpha of 51 means 51 / 255 = 0.2.
    int col = w.Accessor(
        std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 51},
        TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, true);
    // Four joint slots per vertex, matched slot by slot with the weights below. The last vertex is
    // shared half and half between joints 0 and 1.
    int joints = w.Accessor(std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0},
                            TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4);
    int weights =
        w.Accessor(std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0.5f, 0.5f, 0, 0},
                   TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4);
    int first = w.Accessor(std::vector<uint16_t>{0, 1, 2}, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                           TINYGLTF_TYPE_SCALAR);
    // The valid indices run from 0 to 3, so any badIndex above zero breaks the last one: 5 gives
    // 8.
    int second = w.Accessor(std::vector<uint16_t>{0, 2, uint16_t(3 + badIndex)},
                            TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR);
    std::vector<float> ibm;
    // Matrices are column by column: entries 0, 5, 10 and 15 are the diagonal, and entry 12 is the
    // x translation. Joint 0 gets the identity and joint 1 a shift of 1 along x.
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 16; ++i)
            ibm.push_back(i % 5 == 0 ? 1.0f : (i == 12 ? float(j) : 0.0f));
    int bind = w.Accessor(ibm, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_MAT4);

    tinygltf::Material wood, red;
    wood.name = "Wood";
    red.name = "Paint";
    red.pbrMetallicRoughness.baseColorFactor = {1, 0, 0, 1};
    w.m.materials = {wood, red};
    tinygltf::Mesh mesh;
    mesh.name = "BodyMesh";
    // Both parts name the same vertex accessors and differ only in indices and material.
    for (int part = 0; part < 2; ++part) {
        tinygltf::Primitive p;
        p.attributes = {{"POSITION", pos}, {"NORMAL", nrm},      {"TEXCOORD_0", uv},
                        {"COLOR_0", col},  {"JOINTS_0", joints}, {"WEIGHTS_0", weights}};
        p.indices = part == 0 ? first : second;
        p.material = part;
        p.mode = TINYGLTF_MODE_TRIANGLES;
        mesh.primitives.push_back(p);
    }
    w.m.meshes = {mesh};
    tinygltf::Node hips, head, hat, body;
    hips.name = "Hips";
    hips.translation = {1, 2, 3};
    hips.children = {1};
    head.name = "Head";
    head.translation = {0, 1, 0};
    head.children = {2};
    hat.name = "HatPlace";
    body.name = "Body";
    body.mesh = 0;
    body.skin = 0;
    // Position in this list is a node's index, which the children, the skin's joints and the
    // scene's roots refer to: hips 0, head 1, hat 2, body 3. Reordering it means changing those
    // numbers as well.
    w.m.nodes = {hips, head, hat, body};
    tinygltf::Skin skin;
    skin.joints = {0, 1};
    skin.inverseBindMatrices = bind;
    w.m.skins = {skin};
    tinygltf::Scene scene;
    scene.nodes = {0, 3};
    w.m.scenes = {scene};
    w.m.defaultScene = 0;
    w.m.asset.version = "2.0";
    // Changed after the accessor is built, so its view still covers four positions and only the
    // claim is false.
    if (claimedPositions) w.m.accessors[size_t(pos)].count = claimedPositions;
    return w.Glb();
}

class GltfImportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name keep tests that run at the same time out of each other's
        // folders.
        _root = fs::temp_directory_path() /
                ("railleap_gltf_" + std::to_string(::getpid()) + "_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(_root);
        Write("Materials/Wood.json",
              R"({"shader": "Toon", "colors": {"_Color": [0.6, 0.4, 0.2, 1]}})");
        ASSERT_TRUE(Resources::SetRoot(_root));
        // Tests reuse the path Models/Figure, so no mesh from an earlier test may answer for it.
        engine::MeshLibrary::Clear();
    }
    void TearDown() override {
        // The root is let go before its folder is deleted. This runs even when the assertion in
        // SetUp fails.
        Resources::SetRoot({});
        engine::MeshLibrary::Clear();
        fs::remove_all(_root);
    }
    void Write(const std::string& name, const std::string& bytes) {
        fs::create_directories((_root / name).parent_path());
        // The temporary stream closes at the end of the statement, so the whole file is on disk
        // before a load follows.
        std::ofstream(_root / name, std::ios::binary) << bytes;
    }
    fs::path _root;
};

TEST_F(GltfImportTest, ModelLoadsAsATemplateWithNamedNodesMeshesAndSkin) {
    Write("Models/Figure.glb", FigureGlb());
    auto figure = Resources::LoadTemplate("Models/Figure");
    ASSERT_TRUE(figure);
    EXPECT_EQ(figure->name, "Figure");
    ASSERT_EQ(figure->children().size(), 2u);
    const GameObject& hips = *figure->children()[0];
    EXPECT_EQ(hips.name, "Hips");
    // glTF's right-handed x is mirrored into ours.
    EXPECT_EQ(hips.transform().localPosition, glm::vec3(-1, 2, 3));
    const engine::Transform* hat = hips.transform().Find("Head")->Find("HatPlace");
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(hat->gameObject().path(), "Figure/Hips/Head/HatPlace");

    const GameObject& body = *figure->children()[1];
    auto* skinned = body.GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(skinned, nullptr);
    EXPECT_EQ(skinned->mesh.model, "Models/Figure");
    EXPECT_EQ(skinned->mesh.mesh, "BodyMesh");
    ASSERT_EQ(skinned->bones.size(), 2u);
    // Bones are compared by address: they must be the template's own transforms, in the order of
    // the skin's joints.
    EXPECT_EQ(skinned->bones[0].get(), &hips.transform());
    EXPECT_EQ(skinned->bones[1].get(), hips.transform().Find("Head"));
    // The first part's material is the game's own; the second keeps the model's colour.
    ASSERT_EQ(skinned->materials.size(), 1u);
    EXPECT_EQ(skinned->materials[0].path(), "Materials/Wood");
    EXPECT_EQ(skinned->MaterialFor(1), nullptr);

    const engine::Mesh* mesh = skinned->ResolveMesh();
    ASSERT_NE(mesh, nullptr);
    // Four vertices for each part, although the file stores the shared four once.
    ASSERT_EQ(mesh->vertices.size(), 8u);
    ASSERT_EQ(mesh->parts.size(), 2u);
    EXPECT_EQ(mesh->parts[1].color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(mesh->parts[1].firstIndex, 3u);
    const engine::Vertex& v = mesh->vertices[1];
    EXPECT_EQ(v.position, glm::vec3(-1, 0, 0));
    EXPECT_EQ(v.normal, glm::vec3(-1, 0, 0));
    EXPECT_EQ(v.uv, glm::vec2(1, 0));
    EXPECT_EQ(v.color, glm::vec4(0, 1, 0, 1));
    EXPECT_NEAR(mesh->vertices[3].color.w, 0.2f, 1e-6f);
    EXPECT_EQ(mesh->vertices[3].joints, glm::vec4(0, 1, 0, 0));
    EXPECT_EQ(mesh->vertices[3].weights, glm::vec4(0.5f, 0.5f, 0, 0));
    // Mirroring turns the winding round: 0, 1, 2 becomes 0, 2, 1; the second part's
    // indices count from its own first vertex.
    EXPECT_EQ(std::vector<uint32_t>(mesh->indices.begin(), mesh->indices.end()),
              (std::vector<uint32_t>{0, 2, 1, 4, 7, 6}));
    ASSERT_EQ(mesh->inverseBindMatrices.size(), 2u);
    // Column 3 holds the translation, so joint 1's shift of 1 is mirrored to -1 like the
    // positions.
    EXPECT_EQ(mesh->inverseBindMatrices[1][3], glm::vec4(-1, 0, 0, 1));
}

TEST_F(GltfImportTest, LevelPlacesCopiesOfTheModelWithTheirOwnBones) {
    Write("Models/Figure.glb", FigureGlb());
    Write("Prefabs/Queue.json", R"({"name": "Queue", "children": [
        {"template": "Models/Figure", "name": "P1", "tag": "Player",
         "transform": {"position": [0, 0, 4]},
         "children": [{"name": "Extra"}]},
        {"template": "Models/Figure"}]})");
    auto queue = Resources::LoadTemplate("Prefabs/Queue");
    ASSERT_TRUE(queue);
    engine::Scene scene;
    GameObject* live = engine::Instantiate(*queue);
    ASSERT_EQ(live->children().size(), 2u);
    GameObject& p1 = *live->children()[0];
    EXPECT_EQ(p1.name, "P1");
    EXPECT_EQ(p1.tag, "Player");
    EXPECT_EQ(p1.transform().localPosition, glm::vec3(0, 0, 4));
    // The model's own two children come first and the prefab's addition goes after them.
    ASSERT_EQ(p1.children().size(), 3u);
    EXPECT_EQ(p1.children()[2]->name, "Extra");
    EXPECT_EQ(live->children()[1]->name, "Figure");
    auto* skinned = p1.children()[1]->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(skinned, nullptr);
    // The bone has to lead to this copy's hips. One still aimed at the template or at the second
    // figure would move the wrong body.
    EXPECT_EQ(skinned->bones[0].get(), &p1.children()[0]->transform());
    glm::mat4 bones[engine::SkinnedMeshRenderer::kMaxBones];
    EXPECT_EQ(skinned->BoneMatrices(bones), 2);
}

TEST_F(GltfImportTest, BrokenModelsAreLoadErrorsNamingTheFile) {
    struct Case {
        const char* name;
        std::string bytes;
        // A fragment looked for within the error's message, not the whole text.
        const char* problem;
    } cases[] = {
        {"Garbage", "not a model at all", "neither a glTF binary"},
        {"Truncated", FigureGlb().substr(0, 200), "not a readable glTF file"},
        {"BadIndex", FigureGlb(5), "index points past the vertices"},
        // Refused before anything is sized from the claimed count.
        {"HugeCount", FigureGlb(0, size_t(1) << 60), "reaches past its buffer"},
        {"LongCount", FigureGlb(0, 5), "reaches past its buffer"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(std::string("Models/") + c.name + ".glb", c.bytes);
        try {
            Resources::LoadTemplate(std::string("Models/") + c.name);
            // A non-fatal failure, so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const engine::LoadError& e) {
            // The error names the file with the extension that the request left out.
            EXPECT_EQ(e.file(), std::string("Models/") + c.name + ".glb");
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
    // A missing model is a missing template, and a level naming one says so.
    EXPECT_EQ(Resources::LoadTemplate("Models/Nothing"), nullptr);
    Write("Prefabs/Bad.json", R"({"children": [{"name": "P", "template": "Models/Nothing"}]})");
    try {
        Resources::LoadTemplate("Prefabs/Bad");
        ADD_FAILURE() << "loaded";
    } catch (const engine::LoadError& e) {
        // The prefab's root has no name in its JSON, so the path starts with GameObject.
        EXPECT_EQ(e.objectPath(), "GameObject/P");
        EXPECT_EQ(e.field(), "template");
    }
}

}  // namespace
