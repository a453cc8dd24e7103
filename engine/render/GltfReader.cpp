/*
 * Turns the bytes of a glTF model into a GltfModel that holds meshes, skins, a node tree and its
 * roots. GltfInput parses the bytes into a tinygltf::Model; Reader then copies accessors out of it
 * behind bounds checks, and Read builds the result from them. Skins are handled before meshes
 * because a mesh's joint numbers and inverse bind matrices depend on the skin it is drawn with.
 * Positions, normals, bind matrices and node transforms are all mirrored in x, so these
 * conversions and the reversed triangle winding must change together. A problem that makes the
 * model unusable leaves as an exception, so no half-built model is returned.
 */
#include "engine/render/GltfReader.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <glm/gtc/type_ptr.hpp>
#include <map>

#include "engine/assets/LoadError.h"
#include "engine/core/Log.h"
#include "engine/render/GltfInput.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {
namespace {

// glTF is right-handed (a model's front faces +z, its right side -x); our world keeps x to
// the right of +z. Mirroring x converts, and turns the winding round.
glm::vec3 Mirror(glm::vec3 v) {
    return {-v.x, v.y, v.z};
}
// A mirror in x keeps turns about x and reverses turns about y and z, hence the two signs.
glm::quat Mirror(glm::quat q) {
    return {q.w, q.x, -q.y, -q.z};
}
// The mirror is its own inverse, so applying it on both sides changes the basis. Products stay
// consistent: (sAs)(sBs) = s(AB)s, which is why node and bind matrices can be converted separately
// and multiplied later.
glm::mat4 Mirror(const glm::mat4& m) {
    glm::mat4 s = glm::scale(glm::mat4(1.0f), {-1.0f, 1.0f, 1.0f});
    return s * m * s;
}

// Typed, bounds-checked reading of a parsed model's accessors. It keeps references to the model
// and the file name, so both must outlive it.
class Reader {
  public:
    Reader(const tinygltf::Model& m, const std::string& file) : _m(m), _file(file) {}

    [[noreturn]] void Fail(const std::string& problem) const {
        throw LoadError(_file, "", "", problem);
    }

    // Reads `count` elements of an accessor as floats, `width` per element (normalised
    // integers become 0..1, plain integers keep their value).
    std::vector<float> Floats(int index, int width) const {
        const tinygltf::Accessor& a = Accessor(index);
        int components = tinygltf::GetNumComponentsInType(uint32_t(a.type));
        if (components < 1 || components > 16)
            Fail("accessor " + std::to_string(index) + " has an unknown type");
        // Checked before the output is sized, so a damaged count cannot ask for gigabytes.
        const Elements e = Checked(a, index);
        // The result holds count * width floats whatever the accessor's own width. Components the
        // file lacks stay 0 and surplus ones are dropped: a three-component colour read with width
        // 4 gets alpha 0, which Read then sets to 1.
        std::vector<float> out(e.count * size_t(width), 0.0f);
        for (size_t i = 0; i < e.count; ++i)
            for (int c = 0; c < std::min(components, width); ++c)
                out[i * size_t(width) + size_t(c)] = Component(a, e[i], c);
        return out;
    }

    // Widens indices of 8, 16 or 32 bits to 32 and checks each against the part's own vertex
    // count, so later code may index vertices with them unchecked.
    std::vector<uint32_t> Indices(int index, size_t vertexCount) const {
        const tinygltf::Accessor& a = Accessor(index);
        const Elements e = Checked(a, index);
        std::vector<uint32_t> out(e.count);
        for (size_t i = 0; i < e.count; ++i) {
            const unsigned char* p = e[i];
            uint32_t v = 0;
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    v = *p;
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    // Copied bytewise because an element's address in the buffer need not be
                    // aligned for its type.
                    uint16_t s;
                    std::memcpy(&s, p, 2);
                    v = s;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                    std::memcpy(&v, p, 4);
                    break;
                default:
                    Fail("indices must be unsigned integers");
            }
            // With 4 vertices, 0 to 3 pass and 4 fails.
            if (v >= vertexCount) Fail("an index points past the vertices of its mesh");
            out[i] = v;
        }
        return out;
    }

    const tinygltf::Accessor& Accessor(int index) const {
        if (index < 0 || size_t(index) >= _m.accessors.size())
            Fail("an accessor index is out of range");
        return _m.accessors[size_t(index)];
    }

  private:
    // Bytes per component, or 0 for a type not listed, which Checked turns into an error.
    static size_t ComponentSize(int type) {
        switch (type) {
            case TINYGLTF_COMPONENT_TYPE_BYTE:
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return 1;
            case TINYGLTF_COMPONENT_TYPE_SHORT:
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                return 2;
            case TINYGLTF_COMPONENT_TYPE_INT:
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            case TINYGLTF_COMPONENT_TYPE_FLOAT:
                return 4;
        }
        return 0;
    }

    // Converts component `c` of the element starting at `p`. The caller keeps `c` below the
    // accessor's component count, since Checked has only vouched for that many bytes.
    float Component(const tinygltf::Accessor& a, const unsigned char* p, int c) const {
        size_t size = ComponentSize(a.componentType);
        p += size * size_t(c);
        switch (a.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float f;
                std::memcpy(&f, p, 4);
                return f;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return a.normalized ? *p / 255.0f : float(*p);
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                int8_t b;
                std::memcpy(&b, p, 1);
                // Signed types have one more negative step than positive: -128 / 127 is about
                // -1.008, so it is held at -1. The 16-bit case below does the same for -32768.
                return a.normalized ? std::max(b / 127.0f, -1.0f) : float(b);
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t s;
                std::memcpy(&s, p, 2);
                return a.normalized ? s / 65535.0f : float(s);
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                int16_t s;
                std::memcpy(&s, p, 2);
                return a.normalized ? std::max(s / 32767.0f, -1.0f) : float(s);
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                uint32_t u;
                std::memcpy(&u, p, 4);
                // A float holds whole numbers exactly only up to 16777216; larger ones are
                // rounded.
                return float(u);
            }
            case TINYGLTF_COMPONENT_TYPE_INT: {
                int32_t u;
                std::memcpy(&u, p, 4);
                return float(u);
            }
        }
        Fail("an accessor has an unknown component type");
    }

    // An accessor's elements where they lie in its buffer, once they are known to fit there.
    struct Elements {
        // Stays null for an empty accessor, so elements may only be asked for below `count`.
        const unsigned char* base = nullptr;
        size_t stride = 0, count = 0;
        const unsigned char* operator[](size_t i) const { return base + stride * i; }
    };

    // Proves that all elements lie inside both the buffer view and the buffer before handing out a
    // pointer. The pointer goes straight into the model's data and is valid only while that buffer
    // is left alone.
    Elements Checked(const tinygltf::Accessor& a, int index) const {
        std::string what = "accessor " + std::to_string(index);
        if (a.sparse.isSparse) Fail(what + " is sparse, which is not supported");
        // An unknown type gives a negative component count; raising it to 0 keeps the conversion
        // to size_t from wrapping to a huge size.
        size_t element = ComponentSize(a.componentType) *
                         size_t(std::max(tinygltf::GetNumComponentsInType(uint32_t(a.type)), 0));
        if (element == 0) Fail(what + " has an unknown component type");
        // An empty accessor needs no buffer view, so it is accepted before the view is looked up.
        if (a.count == 0) return {};
        if (a.bufferView < 0 || size_t(a.bufferView) >= _m.bufferViews.size())
            Fail(what + " has no buffer view");
        const tinygltf::BufferView& view = _m.bufferViews[size_t(a.bufferView)];
        if (view.buffer < 0 || size_t(view.buffer) >= _m.buffers.size())
            Fail(what + " has no buffer");
        const std::vector<unsigned char>& data = _m.buffers[size_t(view.buffer)].data;
        // A stride of 0 means the elements are packed tightly. `element` is not 0 here, so the
        // division below is sound.
        size_t stride = view.byteStride ? view.byteStride : element;
        size_t start = view.byteOffset + a.byteOffset;
        // Dividing first bounds stride * (count - 1) by the buffer's size, so the multiplication
        // in the next step cannot overflow.
        if (a.count - 1 > data.size() / stride) Fail(what + " reaches past its buffer");
        // The last element needs only its own bytes, not a full stride: three 12-byte elements at
        // stride 16 from offset 0 end at 44, not 48.
        size_t last = start + stride * (a.count - 1) + element;
        // A stride below the element size would make elements overlap, and an end before the start
        // means the sum wrapped.
        if (stride < element || last > view.byteOffset + view.byteLength || last > data.size() ||
            last < start)
            Fail(what + " reaches past its buffer");
        return {data.data() + start, stride, a.count};
    }

    const tinygltf::Model& _m;
    const std::string& _file;
};

// A primitive's corners as a triangle list: strips and fans are unrolled, their degenerate
// joins (two corners alike) dropped.
std::vector<uint32_t> Triangles(int mode, const std::vector<uint32_t>& idx) {
    // Lists pass through untouched, degenerate triangles included; Read has already checked that
    // their length is a multiple of three.
    if (mode == TINYGLTF_MODE_TRIANGLES) return idx;
    std::vector<uint32_t> out;
    // Fewer than three corners make no triangle, and the unsigned subtraction below would wrap.
    if (idx.size() < 3) return out;
    out.reserve((idx.size() - 2) * 3);
    for (size_t i = 0; i + 2 < idx.size(); ++i) {
        uint32_t a, b, c;
        if (mode == TINYGLTF_MODE_TRIANGLE_FAN) {
            // Corners 0 1 2 3 as a fan give (1, 2, 0) and (2, 3, 0).
            a = idx[i + 1], b = idx[i + 2], c = idx[0];
        } else if (i % 2 == 0) {
            a = idx[i], b = idx[i + 1], c = idx[i + 2];
        } else {  // every other triangle of a strip turns the other way
            // Corners 0 1 2 3 as a strip give (0, 1, 2) and then (2, 1, 3), so both face the same
            // way.
            a = idx[i + 1], b = idx[i], c = idx[i + 2];
        }
        // The turn of a strip's triangle depends on its position `i`, so dropping one does not
        // disturb those after it.
        if (a == b || b == c || a == c) continue;
        out.insert(out.end(), {a, b, c});
    }
    return out;
}

// Words for the error about a part that is not made of triangles; Read calls it only for modes it
// refuses.
const char* ModeName(int mode) {
    switch (mode) {
        case TINYGLTF_MODE_POINTS:
            return "points";
        case TINYGLTF_MODE_LINE:
        case TINYGLTF_MODE_LINE_LOOP:
        case TINYGLTF_MODE_LINE_STRIP:
            return "lines";
    }
    return "of an unknown kind";
}

// Values other than clamp and mirror fall back to repeat, glTF's default.
TextureWrap Wrap(int gl) {
    switch (gl) {
        case TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE:
            return TextureWrap::Clamp;
        case TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT:
            return TextureWrap::Mirror;
    }
    return TextureWrap::Repeat;
}

// A base-colour picture's placing on a part: which uv set, and the transform of
// KHR_texture_transform (offset, then rotation, then scale, as a 3 x 3 on uv).
struct UvPlacing {
    int set = 0;
    glm::mat3 transform{1.0f};
};

// Reads where a texture's uv come from. Without the extension this is the plain uv set with an
// identity transform; a uv set named inside the extension overrides the outer one.
UvPlacing Placing(const tinygltf::TextureInfo& info) {
    UvPlacing p;
    p.set = info.texCoord;
    auto ext = info.extensions.find("KHR_texture_transform");
    if (ext == info.extensions.end() || !ext->second.IsObject()) return p;
    const tinygltf::Value& t = ext->second;
    // A pair that is missing or malformed in either number is replaced whole by its fallback.
    auto pair = [&](const char* key, glm::vec2 fallback) {
        const tinygltf::Value& v = t.Get(key);
        if (!v.IsArray() || v.ArrayLen() != 2 || !v.Get(0).IsNumber() || !v.Get(1).IsNumber())
            return fallback;
        return glm::vec2(float(v.Get(0).GetNumberAsDouble()), float(v.Get(1).GetNumberAsDouble()));
    };
    const glm::vec2 offset = pair("offset", {0, 0}), scale = pair("scale", {1, 1});
    const float r = t.Get("rotation").IsNumber() ? float(t.Get("rotation").GetNumberAsDouble()) : 0;
    if (t.Get("texCoord").IsInt()) p.set = t.Get("texCoord").GetNumberAsInt();
    // glm fills matrices column by column, so the offset sits in the third column and is added to
    // a uv extended with 1.
    const glm::mat3 move(1, 0, 0, 0, 1, 0, offset.x, offset.y, 1);
    const glm::mat3 turn(std::cos(r), std::sin(r), 0, -std::sin(r), std::cos(r), 0, 0, 0, 1);
    const glm::mat3 stretch(scale.x, 0, 0, 0, scale.y, 0, 0, 0, 1);
    // The rightmost factor acts first, so uv are scaled, turned and then moved. With scale 2, no
    // rotation and offset 0.5, u = 0.25 becomes 0.25 * 2 + 0.5 = 1.
    p.transform = move * turn * stretch;
    return p;
}

// A part without normals is shaded flat, as glTF asks: each triangle gets corners of its
// own with its face's normal. `idx` (relative to `base`, in the file's winding) then counts
// through them.
void FlatNormals(Mesh& mesh, uint32_t base, std::vector<uint32_t>& idx) {
    // The part's vertices must be the last ones in the mesh, from `base` on, because they are cut
    // off and replaced. `idx` must hold whole triangles. A quad of 4 vertices and 6 indices ends
    // as 6 vertices with indices 0 to 5.
    std::vector<Vertex> corners;
    corners.reserve(idx.size());
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vertex* v[3] = {&mesh.vertices[base + idx[i]], &mesh.vertices[base + idx[i + 1]],
                              &mesh.vertices[base + idx[i + 2]]};
        // Positions are already mirrored, which turns the cross product round.
        glm::vec3 face =
            -glm::cross(v[1]->position - v[0]->position, v[2]->position - v[0]->position);
        // A triangle without area has no direction to normalise; its corners keep the normal they
        // already had.
        const float length = glm::length(face);
        for (const Vertex* corner : v) {
            corners.push_back(*corner);
            if (length > 0.0f) corners.back().normal = face / length;
        }
    }
    // Only now may the old vertices go: the loop above reads them through pointers into this
    // vector.
    mesh.vertices.resize(base);
    mesh.vertices.insert(mesh.vertices.end(), corners.begin(), corners.end());
    for (uint32_t i = 0; i < idx.size(); ++i)
        idx[i] = i;
}

// A node's matrix as position, rotation and scale. A matrix that mirrors (its determinant
// is negative) keeps the mirror as a negative x scale.
void Decompose(const glm::mat4& mat, GltfModel::Node& node) {
    node.position = glm::vec3(mat[3]);
    glm::mat3 m(mat);
    // Column lengths are never negative, so a mirror does not show in them; only the determinant
    // reveals it.
    node.scale = {glm::length(m[0]), glm::length(m[1]), glm::length(m[2])};
    // Which axis was mirrored cannot be told apart from a turn, so x takes the sign. A diagonal of
    // (2, -3, 4) becomes scale (-2, 3, 4) with a half turn about z, which multiplies back to the
    // same matrix.
    if (glm::determinant(m) < 0.0f) node.scale.x = -node.scale.x;
    // Dividing by the signed scale leaves a proper rotation, which quat_cast needs. The small
    // floor avoids dividing by zero when an axis is scaled to nothing.
    for (int c = 0; c < 3; ++c)
        m[c] /= (std::abs(node.scale[c]) > 1e-12f ? node.scale[c] : 1e-12f);
    node.rotation = glm::normalize(glm::quat_cast(m));
}

}  // namespace

// Meshes, skins and nodes are appended in file order with none skipped, so the file's indices
// remain valid in the result and can be copied as they are.
GltfModel GltfReader::Read(const std::string& bytes, const std::string& file) {
    // Has to live through the mesh loop, which fetches decoded pictures from it.
    GltfInput input(bytes, file);
    tinygltf::Model m;
    input.Load(m);
    Reader r(m, file);
    GltfModel out;

    bool warnedJoints = false;
    // Names are counted before any mesh is built, so that each holder of a repeated name gets a
    // number: two meshes "Arm" at 1 and 3 become "#1" and "#3".
    std::map<std::string, int> meshNames;
    for (auto& mesh : m.meshes)
        ++meshNames[mesh.name];

    // Skins: their joints, and which inverse bind matrices go with each skinned mesh.
    for (auto& skin : m.skins) {
        for (int j : skin.joints)
            if (j < 0 || size_t(j) >= m.nodes.size()) r.Fail("a skin joint is not a node");
        if (skin.joints.size() > size_t(SkinnedMeshRenderer::kMaxBones))
            r.Fail("skin \"" + skin.name + "\" has " + std::to_string(skin.joints.size()) +
                   " joints; a body bends by at most " +
                   std::to_string(SkinnedMeshRenderer::kMaxBones));
        out.skins.push_back(skin.joints);
    }
    // For each mesh, the skin of the first node that draws it with one, or -1. If several nodes
    // use the mesh with different skins, the first decides its bind matrices. Indices out of range
    // are passed over here and reported in the node loop.
    std::vector<int> skinOfMesh(m.meshes.size(), -1);
    for (auto& node : m.nodes) {
        if (node.mesh >= 0 && size_t(node.mesh) < m.meshes.size() && node.skin >= 0 &&
            size_t(node.skin) < m.skins.size() && skinOfMesh[size_t(node.mesh)] < 0)
            skinOfMesh[size_t(node.mesh)] = node.skin;
    }

    for (size_t mi = 0; mi < m.meshes.size(); ++mi) {
        const tinygltf::Mesh& src = m.meshes[mi];
        auto mesh = std::make_shared<Mesh>();
        mesh->name =
            !src.name.empty() && meshNames[src.name] == 1 ? src.name : "#" + std::to_string(mi);
        std::vector<std::string> materials;
        for (auto& prim : src.primitives) {
            if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != TINYGLTF_MODE_TRIANGLE_STRIP &&
                prim.mode != TINYGLTF_MODE_TRIANGLE_FAN)
                r.Fail("mesh \"" + mesh->name + "\" has a part of " + ModeName(prim.mode) +
                       ", which this game does not draw: export triangles");
            auto pos = prim.attributes.find("POSITION");
            if (pos == prim.attributes.end())
                r.Fail("mesh \"" + mesh->name + "\" has a part without positions");
            // The number of positions sets the vertex count; every other attribute read must match
            // it, so one loop can index them all.
            size_t count = r.Accessor(pos->second).count;
            // An absent attribute comes back empty, which later code takes to mean that the vertex
            // keeps its default.
            auto attribute = [&](const char* name, int width) -> std::vector<float> {
                auto it = prim.attributes.find(name);
                if (it == prim.attributes.end()) return {};
                if (r.Accessor(it->second).count != count)
                    r.Fail("mesh \"" + mesh->name + "\": " + name +
                           " has another count than POSITION");
                return r.Floats(it->second, width);
            };
            const tinygltf::Material* mat =
                prim.material >= 0 && size_t(prim.material) < m.materials.size()
                    ? &m.materials[size_t(prim.material)]
                    : nullptr;
            std::shared_ptr<const Sprite> picture;
            UvPlacing placing;
            TextureWrap wrapU = TextureWrap::Repeat, wrapV = TextureWrap::Repeat;
            bool blocky = false;
            if (mat && mat->pbrMetallicRoughness.baseColorTexture.index >= 0) {
                const auto& info = mat->pbrMetallicRoughness.baseColorTexture;
                if (size_t(info.index) >= m.textures.size())
                    r.Fail("material \"" + mat->name + "\" names a texture that is not there");
                const tinygltf::Texture& t = m.textures[size_t(info.index)];
                // May be null, for instance when the picture is not there; the part then uses uv
                // set 0 without a transform.
                picture = input.Picture(t.source);
                placing = Placing(info);
                if (t.sampler >= 0 && size_t(t.sampler) < m.samplers.size()) {
                    const tinygltf::Sampler& sampler = m.samplers[size_t(t.sampler)];
                    wrapU = Wrap(sampler.wrapS);
                    wrapV = Wrap(sampler.wrapT);
                    blocky = sampler.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST;
                }
            }
            // The set number is held to 0 to 9. If the mesh lacks that set, the uv simply stay at
            // their default.
            const std::string uvName =
                "TEXCOORD_" + std::to_string(picture ? std::clamp(placing.set, 0, 9) : 0);
            std::vector<float> p = attribute("POSITION", 3), n = attribute("NORMAL", 3),
                               uv = attribute(uvName.c_str(), 2), col = attribute("COLOR_0", 4),
                               joints = attribute("JOINTS_0", 4),
                               weights = attribute("WEIGHTS_0", 4);
            // Refused before they can spread into face normals and the mesh's bounds.
            for (float f : p)
                if (!std::isfinite(f))
                    r.Fail("mesh \"" + mesh->name +
                           "\" has a position that is not a finite number");
            // Stays 0 when no node gives the mesh a skin, which switches off the joint check
            // below. For a skin of 20 joints, numbers 0 to 19 pass.
            const size_t jointCount =
                skinOfMesh[mi] >= 0 ? m.skins[size_t(skinOfMesh[mi])].joints.size() : 0;
            for (float j : joints)
                if (jointCount && (j < 0.0f || j >= float(jointCount)))
                    r.Fail("mesh \"" + mesh->name + "\" names joint " + std::to_string(int64_t(j)) +
                           " of a skin of " + std::to_string(jointCount));
            if (prim.attributes.count("JOINTS_1") && !warnedJoints) {
                warnedJoints = true;
                Log::Warning(file + ": mesh \"" + mesh->name +
                             "\" has more than four joints bending a corner; only the first "
                             "four are used");
            }
            // Three-component colours carry no alpha and Floats filled it with 0, which would make
            // the part transparent.
            if (!col.empty() && tinygltf::GetNumComponentsInType(
                                    uint32_t(r.Accessor(prim.attributes.at("COLOR_0")).type)) == 3)
                for (size_t i = 0; i < count; ++i)
                    col[i * 4 + 3] = 1.0f;
            // Where this part's vertices start in the shared vertex list. `idx` stays relative to
            // it until the indices are appended.
            uint32_t base = uint32_t(mesh->vertices.size());
            for (size_t i = 0; i < count; ++i) {
                Vertex v;
                v.position = Mirror(glm::make_vec3(&p[i * 3]));
                if (!n.empty()) v.normal = Mirror(glm::make_vec3(&n[i * 3]));
                if (!uv.empty())
                    v.uv = picture ? glm::vec2(placing.transform *
                                               glm::vec3(glm::make_vec2(&uv[i * 2]), 1.0f))
                                   : glm::make_vec2(&uv[i * 2]);
                if (!col.empty()) v.color = glm::make_vec4(&col[i * 4]);
                if (!joints.empty()) v.joints = glm::make_vec4(&joints[i * 4]);
                if (!weights.empty()) v.weights = glm::make_vec4(&weights[i * 4]);
                mesh->vertices.push_back(v);
            }
            std::vector<uint32_t> idx;
            if (prim.indices >= 0) {
                idx = r.Indices(prim.indices, count);
            } else {
                // Without indices the vertices are taken in order.
                idx.resize(count);
                for (size_t i = 0; i < count; ++i)
                    idx[i] = uint32_t(i);
            }
            // The loops below step by three and read idx[i + 2], so a leftover corner would run
            // past the end. Strips and fans leave Triangles in whole triangles.
            if (prim.mode == TINYGLTF_MODE_TRIANGLES && idx.size() % 3 != 0)
                r.Fail("mesh \"" + mesh->name + "\" has a broken triangle list");
            idx = Triangles(prim.mode, idx);
            // Comes after unrolling, because it works triangle by triangle, and before the indices
            // are appended, because it renumbers them.
            if (n.empty()) FlatNormals(*mesh, base, idx);
            SubMesh part;
            part.firstIndex = uint32_t(mesh->indices.size());
            part.indexCount = uint32_t(idx.size());
            // With base 10, the triangle (0, 1, 2) is stored as 10, 12, 11.
            for (size_t i = 0; i < idx.size(); i += 3) {  // mirrored: wind the other way
                mesh->indices.push_back(base + idx[i]);
                mesh->indices.push_back(base + idx[i + 2]);
                mesh->indices.push_back(base + idx[i + 1]);
            }
            std::string materialName;
            if (mat) {
                materialName = mat->name;
                auto& f = mat->pbrMetallicRoughness.baseColorFactor;
                if (f.size() == 4)
                    part.color = {float(f[0]), float(f[1]), float(f[2]), float(f[3])};
            }
            part.texture = std::move(picture);
            part.wrapU = wrapU;
            part.wrapV = wrapV;
            part.blocky = blocky;
            mesh->parts.push_back(part);
            // Added even when empty, so that names and parts keep the same index.
            materials.push_back(materialName);
        }
        if (int skin = skinOfMesh[mi]; skin >= 0) {
            const tinygltf::Skin& s = m.skins[size_t(skin)];
            if (s.inverseBindMatrices >= 0) {
                // Surplus matrices are ignored, but too few would make the loop below read past
                // the end of `ibm`.
                if (r.Accessor(s.inverseBindMatrices).count < s.joints.size())
                    r.Fail("a skin has fewer inverse bind matrices than joints");
                std::vector<float> ibm = r.Floats(s.inverseBindMatrices, 16);
                for (size_t j = 0; j < s.joints.size(); ++j)
                    mesh->inverseBindMatrices.push_back(Mirror(glm::make_mat4(&ibm[j * 16])));
            } else {
                // glTF takes absent inverse bind matrices as identities, one per joint.
                mesh->inverseBindMatrices.assign(s.joints.size(), glm::mat4(1.0f));
            }
        }
        // Waits until all parts have added their vertices.
        mesh->ComputeBounds();
        out.meshes.push_back(std::move(mesh));
        out.partMaterials.push_back(std::move(materials));
    }

    for (size_t ni = 0; ni < m.nodes.size(); ++ni) {
        const tinygltf::Node& src = m.nodes[ni];
        GltfModel::Node node;
        node.name = src.name.empty() ? "Node" + std::to_string(ni) : src.name;
        // A name with a slash is replaced by the numbered one, so node 5 called "a/b" becomes
        // "Node5".
        if (src.name.find('/') != std::string::npos) node.name = "Node" + std::to_string(ni);
        // A full matrix takes the place of separate translation, rotation and scale. glTF and glm
        // both store it by columns, so the 16 numbers are copied in order.
        if (src.matrix.size() == 16) {
            glm::mat4 mat(1.0f);
            for (int i = 0; i < 16; ++i)
                glm::value_ptr(mat)[i] = float(src.matrix[size_t(i)]);
            Decompose(Mirror(mat), node);
        } else {
            if (src.translation.size() == 3)
                node.position =
                    Mirror(glm::vec3(src.translation[0], src.translation[1], src.translation[2]));
            // glTF stores x, y, z, w, while glm's constructor takes w first.
            if (src.rotation.size() == 4)
                node.rotation = glm::normalize(
                    Mirror(glm::quat(float(src.rotation[3]), float(src.rotation[0]),
                                     float(src.rotation[1]), float(src.rotation[2]))));
            // Scale needs no mirroring: flipping x before and after a scale along the axes cancels
            // out.
            if (src.scale.size() == 3)
                node.scale = glm::vec3(src.scale[0], src.scale[1], src.scale[2]);
        }
        if (src.mesh >= int(m.meshes.size()))
            r.Fail("node \"" + node.name + "\" names a mesh that is not there");
        if (src.skin >= int(m.skins.size()))
            r.Fail("node \"" + node.name + "\" names a skin that is not there");
        node.mesh = src.mesh;
        // A skin means something only together with a mesh, so a node without one drops it.
        node.skin = src.mesh >= 0 ? src.skin : -1;
        // Checked here because the root search and the walk below index nodes by child number
        // without checking again.
        for (int c : src.children) {
            if (c < 0 || size_t(c) >= m.nodes.size())
                r.Fail("node \"" + node.name + "\" has a child that is not a node");
            node.children.push_back(c);
        }
        out.nodes.push_back(std::move(node));
    }

    if (m.scenes.empty()) {
        // No scene: every node that is nobody's child is a root.
        std::vector<bool> isChild(m.nodes.size(), false);
        for (auto& n : out.nodes)
            for (int c : n.children)
                isChild[size_t(c)] = true;
        for (size_t i = 0; i < out.nodes.size(); ++i)
            if (!isChild[i]) out.roots.push_back(int(i));
    } else {
        // A default scene that is unset or out of range falls back to the first.
        size_t scene = m.defaultScene >= 0 && size_t(m.defaultScene) < m.scenes.size()
                           ? size_t(m.defaultScene)
                           : 0;
        for (int n : m.scenes[scene].nodes) {
            if (n < 0 || size_t(n) >= m.nodes.size())
                r.Fail("the scene lists a node that is not there");
            out.roots.push_back(n);
        }
    }
    // A node reached twice (a cycle, or shared by two parents) would build twice or forever.
    std::vector<int> seen(out.nodes.size(), 0);
    // Marks are kept across all roots, so a root listed twice, or one that is also another root's
    // descendant, fails too. For a cycle 0, 1, 0 the second visit to 0 throws.
    std::function<void(int, int)> walk = [&](int n, int depth) {
        if (seen[size_t(n)]++)
            r.Fail("node \"" + out.nodes[size_t(n)].name + "\" has more than one parent");
        // Roots are at depth 0, so up to 128 levels may hang below one; this also bounds the
        // recursion of the walk itself.
        if (depth > kMaxDepth) r.Fail("nodes nest too deep");
        for (int c : out.nodes[size_t(n)].children)
            walk(c, depth + 1);
    };
    for (int root : out.roots)
        walk(root, 0);
    return out;
}

}  // namespace engine
