#pragma once

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <glm/glm.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// A small glTF 2.0 model written the way exporters write one: a single mesh of the given
// corners, on nodes given as JSON, its data in a .bin file beside the .gltf, inside it as data
// URIs, or as a .glb. The JSON can be changed before it is written (extensions, versions).
namespace testing_support {

class GltfFixture {
  public:
    using Json = nlohmann::json;
    enum class Store { Files, DataUris, Binary };

    std::vector<float> positions;   // x, y, z per corner
    std::vector<float> uvs;         // u, v per corner; empty: none
    std::vector<uint16_t> indices;  // empty: the corners in order
    int mode = 4;                   // triangles
    std::string picture;            // PNG bytes of the base colour; empty: none
    Json material = Json::object();
    Json nodes = Json::array({Json::object({{"mesh", 0}})});

    // A w x h PNG whose pixel (x, y) from the top left is colour(x, y) as RGBA bytes.
    template <class F>
    static std::string Png(int w, int h, F colour) {
        std::vector<uint8_t> rgba;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t c = colour(x, y);
                for (int k = 3; k >= 0; --k)
                    rgba.push_back(uint8_t(c >> (8 * k)));
            }
        std::string out;
        stbi_write_png_to_func(
            [](void* to, void* data, int size) {
                static_cast<std::string*>(to)->append(static_cast<char*>(data), size_t(size));
            },
            &out, w, h, 4, rgba.data(), w * 4);
        return out;
    }

    // A unit box centred on the origin, each face with uv 0..1 over it, seen upright from
    // outside with its top at v = 0: the picture reads as it is drawn from every side.
    static GltfFixture Box() {
        GltfFixture f;
        // Per face: its normal's axis and sign; corners counter-clockwise from outside.
        const float s = 0.5f;
        auto face = [&](glm::vec3 n, glm::vec3 up) {
            glm::vec3 right = glm::cross(up, n);  // seen from outside, right-handed
            uint16_t base = uint16_t(f.positions.size() / 3);
            const glm::vec2 corner[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (glm::vec2 c : corner) {
                glm::vec3 p = (n + right * c.x + up * c.y) * s;
                f.positions.insert(f.positions.end(), {p.x, p.y, p.z});
                f.uvs.insert(f.uvs.end(), {(c.x + 1) / 2, (1 - c.y) / 2});
            }
            for (int i : {0, 1, 2, 0, 2, 3})
                f.indices.push_back(uint16_t(base + i));
        };
        face({0, 0, 1}, {0, 1, 0});
        face({0, 0, -1}, {0, 1, 0});
        face({1, 0, 0}, {0, 1, 0});
        face({-1, 0, 0}, {0, 1, 0});
        face({0, 1, 0}, {0, 0, -1});
        face({0, -1, 0}, {0, 0, 1});
        return f;
    }

    // The model's JSON, with its buffer and picture not yet placed.
    Json Document() const {
        Json doc = {{"asset", Json::object({{"version", "2.0"}})},
                    {"scene", 0},
                    {"scenes", Json::array({Json::object({{"nodes", Json::array()}})})},
                    {"nodes", nodes}};
        for (size_t i = 0; i < nodes.size(); ++i)
            if (!IsChild(int(i))) doc["scenes"][0]["nodes"].push_back(i);
        Json prim = {{"attributes", Json::object({{"POSITION", 0}})}, {"mode", mode}};
        doc["bufferViews"] = Json::array();
        doc["accessors"] = Json::array();
        glm::vec3 lo(1e30f), hi(-1e30f);
        for (size_t i = 0; i + 2 < positions.size(); i += 3)
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], positions[i + size_t(k)]);
                hi[k] = std::max(hi[k], positions[i + size_t(k)]);
            }
        size_t at = 0;
        auto view = [&](size_t bytes, size_t count, int component, const char* type) {
            doc["bufferViews"].push_back(
                {{"buffer", 0}, {"byteOffset", at}, {"byteLength", bytes}});
            doc["accessors"].push_back({{"bufferView", doc["bufferViews"].size() - 1},
                                        {"componentType", component},
                                        {"count", count},
                                        {"type", type}});
            at += (bytes + 3) / 4 * 4;
            return doc["accessors"].size() - 1;
        };
        view(positions.size() * 4, positions.size() / 3, 5126, "VEC3");
        doc["accessors"][0]["min"] = {lo.x, lo.y, lo.z};
        doc["accessors"][0]["max"] = {hi.x, hi.y, hi.z};
        if (!uvs.empty())
            prim["attributes"]["TEXCOORD_0"] = view(uvs.size() * 4, uvs.size() / 2, 5126, "VEC2");
        if (!indices.empty())
            prim["indices"] = view(indices.size() * 2, indices.size(), 5123, "SCALAR");
        Json mat = material;
        if (!picture.empty()) {
            doc["images"] = Json::array({Json{{"name", "paint"}, {"mimeType", "image/png"}}});
            doc["textures"] = Json::array({Json::object({{"source", 0}})});
            mat["pbrMetallicRoughness"]["baseColorTexture"]["index"] = 0;
        }
        if (!mat.empty()) {
            doc["materials"] = Json::array({mat});
            prim["material"] = 0;
        }
        doc["meshes"] = Json::array({Json{{"name", "Shape"}, {"primitives", Json::array({prim})}}});
        doc["buffers"] = Json::array({Json::object({{"byteLength", Bin().size()}})});
        return doc;
    }

    // The files of the model named stem: "stem.gltf" (and "stem.bin", "stem.png") or
    // "stem.glb", from doc (Document(), changed or not).
    std::map<std::string, std::string> Files(const std::string& stem, Store store, Json doc) const {
        std::map<std::string, std::string> files;
        std::string bin = Bin();
        // A URI the JSON already has is kept, wherever it points.
        if (store == Store::Files) {
            if (!doc["buffers"][0].contains("uri")) doc["buffers"][0]["uri"] = stem + ".bin";
            files[stem + ".bin"] = bin;
            if (!picture.empty()) {
                if (!doc["images"][0].contains("uri")) doc["images"][0]["uri"] = stem + ".png";
                files[stem + ".png"] = picture;
            }
        } else if (store == Store::DataUris) {
            if (doc.contains("buffers"))
                doc["buffers"][0]["uri"] = "data:application/octet-stream;base64," + Base64(bin);
            if (!picture.empty() && doc.contains("images"))
                doc["images"][0]["uri"] = "data:image/png;base64," + Base64(picture);
        } else if (!picture.empty()) {
            doc["bufferViews"].push_back(
                {{"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", picture.size()}});
            doc["images"][0]["bufferView"] = doc["bufferViews"].size() - 1;
            bin += picture;
            doc["buffers"][0]["byteLength"] = bin.size();
        }
        if (store != Store::Binary) {
            files[stem + ".gltf"] = doc.dump(1);
            return files;
        }
        std::string json = doc.dump();
        while (json.size() % 4)
            json += ' ';
        while (bin.size() % 4)
            bin += '\0';
        std::string glb = "glTF";
        auto word = [&](uint32_t v) { glb.append(reinterpret_cast<const char*>(&v), 4); };
        word(2);
        word(uint32_t(12 + 8 + json.size() + 8 + bin.size()));
        word(uint32_t(json.size()));
        word(0x4E4F534A);
        glb += json;
        word(uint32_t(bin.size()));
        word(0x004E4942);
        glb += bin;
        files[stem + ".glb"] = glb;
        return files;
    }
    std::map<std::string, std::string> Files(const std::string& stem, Store store) const {
        return Files(stem, store, Document());
    }

    static std::string Base64(const std::string& bytes) {
        static const char* digits =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        for (size_t i = 0; i < bytes.size(); i += 3) {
            uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
            if (i + 1 < bytes.size()) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
            if (i + 2 < bytes.size()) n |= uint8_t(bytes[i + 2]);
            const size_t left = std::min<size_t>(bytes.size() - i, 3);
            for (size_t k = 0; k < 4; ++k)
                out += k <= left ? digits[(n >> (18 - 6 * k)) & 63] : '=';
        }
        return out;
    }

  private:
    bool IsChild(int n) const {
        for (const Json& node : nodes)
            if (node.contains("children"))
                for (const Json& c : node["children"])
                    if (c == n) return true;
        return false;
    }

    std::string Bin() const {
        std::string bin;
        auto add = [&](const void* data, size_t bytes) {
            bin.append(static_cast<const char*>(data), bytes);
            while (bin.size() % 4)
                bin += '\0';
        };
        add(positions.data(), positions.size() * 4);
        if (!uvs.empty()) add(uvs.data(), uvs.size() * 4);
        if (!indices.empty()) add(indices.data(), indices.size() * 2);
        return bin;
    }
};

}  // namespace testing_support
