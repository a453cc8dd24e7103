#include "engine/render/SceneRenderer.h"

#include "engine/render/GlApi.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DirtyRects.h"
#include "engine/render/FacetWeld.h"
#include "engine/render/Frustum.h"
#include "engine/render/GpuProgram.h"
#include "engine/render/InterfaceDrawer.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshClusters.h"
#include "engine/render/OutlineHull.h"
#include "engine/render/OverInterface.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleWorld.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shaders.h"
#include "engine/render/SkinBounds.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/StillLayer.h"
#include "engine/render/UiPass.h"

namespace engine {
namespace {

using shaders::Skinning;
using shaders::Surface;

const std::string kColor = "_Color";
const std::string kShade = "_ColorDimCurve";
const std::string kOutlineColor = "_OutlineColor";
const std::string kOutlineWidth = "_OutlineWidth";
const std::string kGloss = "_Glossiness";
const std::string kArc = "_Arc2";
const std::string kInner = "_InnerRadius";

struct Program {
    GpuProgram gl;
    bool skinned = false, outline = false, faceted = false, textured = false;
    GLint model, viewProj, normalMatrix, bones, outlineWidth, color, shade, lightDir, lightColor,
        ambient, eye, gloss, arc, inner, fogColor, fogRange;
    void Locate() {
        model = gl.Uniform("uModel");
        viewProj = gl.Uniform("uViewProj");
        normalMatrix = gl.Uniform("uNormalMatrix");
        bones = gl.Uniform("uBones");
        outlineWidth = gl.Uniform("uOutlineWidth");
        color = gl.Uniform("uColor");
        shade = gl.Uniform("uShade");
        lightDir = gl.Uniform("uLightDir");
        lightColor = gl.Uniform("uLightColor");
        ambient = gl.Uniform("uAmbient");
        eye = gl.Uniform("uEye");
        gloss = gl.Uniform("uGloss");
        arc = gl.Uniform("uArc");
        inner = gl.Uniform("uInner");
        fogColor = gl.Uniform("uFogColor");
        fogRange = gl.Uniform("uFogRange");
    }
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLuint outlineVao = 0, outlineVbo = 0, outlineIbo = 0;  // its welded outline shell
    GLuint facetVao = 0, facetVbo = 0, facetIbo = 0;        // a faceted mesh welded by its places
    std::vector<GLuint> textures;                           // per part: its picture, or 0
    Skinning skinning = Skinning::None;                     // when drawn with bones
    std::vector<std::vector<MeshCluster>> clusters;         // per part; empty: drawn whole
    std::shared_ptr<const SkinBounds> skin;                 // skinned meshes
    // The mesh uploaded: the entry is stale once it is gone, whatever lives at its address
    // now. A mesh without a shared owner is uploaded again each frame.
    std::weak_ptr<const Mesh> owner;
    bool owned = false;
    uint64_t frame = 0;  // when uploaded
};

// A part's material values, read once a frame: draws compare and upload these, not the
// material's named properties.
struct Look {
    glm::vec4 color, shade, outlineColor;
    float gloss, arc, inner, outlineWidth;
    bool operator==(const Look&) const = default;
};
static_assert(sizeof(Look) == 16 * sizeof(float), "a look goes to the still layer as 16 floats");

struct DrawItem {
    const Renderer* renderer;
    const Mesh* mesh;
    const Material* material;  // nullptr: the part's own colour
    const GpuMesh* gpu;
    uint32_t part;
    Surface surface;
    bool glossy;
    bool skinned;
    bool transparent;
    bool textured;  // the part has a picture its surface draws
    bool mirrored;  // the model matrix turns the mesh inside out: its winding flips
    float depth;    // of the centre from the camera, for see-through ordering
    float farEdge;  // of the bounds from the camera, for solid ordering
    glm::mat4 model;
    float scale;   // the most the model matrix stretches a length
    bool still;    // drawn in the still layer's picture
    int instance;  // rigid meshes: the slot of its matrices in the instance buffer
    int bones;     // skinned meshes: the first of its matrices in the frame's bone store
    Look look;
    bool over;    // drawn after the interface, over it
    bool placed;  // centre and radius hold all it draws
    glm::vec3 centre;
    float radius;
};

// What each instance of a rigid mesh brings: its model matrix and normal matrix.
struct Instance {
    glm::mat4 model;
    glm::mat3 normal;
};

struct ParticleVertex {
    glm::vec3 position;
    glm::vec4 color;
};

// Whether a renderer stands under an object drawn over the interface.
bool DrawnOverInterface(const RenderWorld& world, const Renderer& r) {
    if (world.overInterface().empty()) return false;
    for (const Transform* t = &r.transform(); t; t = t->parent())
        for (const OverInterface* o : world.overInterface())
            if (&o->transform() == t) return true;
    return false;
}

Skinning SkinningOf(const DrawItem& it) {
    return it.skinned ? it.gpu->skinning : Skinning::None;
}

Surface SurfaceOf(const Material* m) {
    if (!m || m->shader.empty() || m->shader == "Toon") return Surface::Toon;
    if (m->shader == "Unlit") return Surface::Unlit;
    if (m->shader == "Ring") return Surface::Ring;
    return Surface::Toon;
}

glm::vec4 Vec(Color c) {
    return {c.r, c.g, c.b, c.a};
}

// What the world is seen by and lit with this frame.
struct FrameView {
    const Camera* camera = nullptr;
    glm::mat4 viewProj{1.0f};
    Frustum frustum{glm::mat4(1.0f)};
    glm::vec3 eye{0.0f}, forward{0.0f, 0.0f, 1.0f}, toLight{0.0f, 1.0f, 0.0f};
    glm::vec3 lightRgb{1.0f}, ambientRgb{1.0f};
    glm::vec4 fogColor{0.0f};
    glm::vec2 fogRange{0.0f, 1.0f};
    float clearTo[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

// Cleared to when there is no world or no camera to draw it.
constexpr float kNoCameraBackground[4] = {0.1f, 0.1f, 0.12f, 1.0f};

// The main camera: the one on the object tagged "MainCamera", else the first one.
Camera* MainCamera(Scene& scene, RenderWorld* world) {
    if (GameObject* tagged = scene.FindWithTag("MainCamera"))
        if (auto* c = tagged->GetComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
    if (world && !world->cameras().empty()) return world->cameras().front();
    return nullptr;
}

FrameView ViewOf(const Camera& camera, const RenderWorld& world) {
    FrameView v;
    v.camera = &camera;
    v.viewProj = camera.projectionMatrix() * camera.viewMatrix();
    v.frustum = Frustum(v.viewProj);
    v.eye = camera.transform().position();
    v.forward = camera.transform().forward();
    const Light* light = world.lights().empty() ? nullptr : world.lights().front();
    v.toLight = light ? -light->transform().forward()
                      : -(Transform::FromEuler({50, -30, 0}) * glm::vec3(0, 0, 1));
    const Color lightColor = light ? light->color : Color::White();
    const float intensity = light ? light->intensity : 1.0f;
    const Color ambient = light ? light->ambientColor : Color{0.45f, 0.5f, 0.6f, 1};
    v.lightRgb = glm::vec3(lightColor.r, lightColor.g, lightColor.b) * intensity;
    v.ambientRgb = glm::vec3(ambient.r, ambient.g, ambient.b);
    const Color background = camera.backgroundColor;
    v.fogColor =
        glm::vec4(background.r, background.g, background.b, camera.fogEnd > 0.0f ? 1.0f : 0.0f);
    v.fogRange = glm::vec2(camera.fogStart, std::max(camera.fogEnd, camera.fogStart + 0.01f));
    v.clearTo[0] = background.r;
    v.clearTo[1] = background.g;
    v.clearTo[2] = background.b;
    return v;
}

// A part's material values, as the draws compare and upload them.
Look LookOf(const Material* m, const SubMesh& part, glm::vec3 ambientRgb) {
    Look look;
    look.color = m ? Vec(m->GetColor(kColor)) : Vec(part.color);
    look.shade = m && m->HasColor(kShade)
                     ? Vec(m->GetColor(kShade))
                     : glm::vec4(glm::vec3(look.color) * ambientRgb, look.color.w);
    look.gloss = m ? m->GetFloat(kGloss) : 0.0f;
    look.arc = m && m->HasFloat(kArc) ? m->GetFloat(kArc) : 360.0f;
    look.inner = m && m->HasFloat(kInner) ? m->GetFloat(kInner) : 0.7f;
    look.outlineWidth = m ? m->GetFloat(kOutlineWidth) : 0.0f;
    const Color outline =
        m && m->HasColor(kOutlineColor) ? m->GetColor(kOutlineColor) : Color{0, 0, 0, 1};
    look.outlineColor = {outline.r, outline.g, outline.b, 1.0f};
    return look;
}

// The order of the solid and see-through draws (see SceneRenderer).
bool DrawsBefore(const DrawItem& a, const DrawItem& b) {
    if (a.transparent != b.transparent) return !a.transparent;
    if (a.transparent) return a.depth > b.depth;
    if (a.skinned != b.skinned) return a.skinned;
    if (SkinningOf(a) != SkinningOf(b)) return SkinningOf(a) < SkinningOf(b);
    if (a.surface != b.surface) return a.surface < b.surface;
    if (a.glossy != b.glossy) return a.glossy < b.glossy;
    if (a.textured != b.textured) return a.textured < b.textured;
    if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
    if ((a.gpu->facetVao != 0) != (b.gpu->facetVao != 0)) return a.gpu->facetVao != 0;
    int da = int(a.farEdge * 0.25f), db = int(b.farEdge * 0.25f);
    if (da != db) return da < db;
    // A body's parts stay together, so its bones are sent once for all of them.
    if (a.skinned) return a.renderer != b.renderer ? a.renderer < b.renderer : a.part < b.part;
    if (a.material != b.material) return a.material < b.material;
    return a.mesh < b.mesh;
}

// GL state the draws of one pass leave behind, so equal state is not sent again.
struct PassState {
    const Program* program = nullptr;
    const Look* look = nullptr;
    GLuint vao = 0, texture = 0;
    bool mirrored = false;
    int bones = -1;
    bool stillLayer = false;  // drawing the still layer's parts, or the others
    bool overPass = false;    // drawing what goes over the interface
};

void SolidState() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view mirrors z, so outward faces wind clockwise on screen.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
}

void BlendState() {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
}

}  // namespace

struct SceneRenderer::Impl {
    // Programs by surface, skinning and outline.
    std::unordered_map<int, std::unique_ptr<Program>> programs;
    std::unique_ptr<Program> particleProgram;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    uint64_t frame = 0;
    std::shared_ptr<Mesh> warmMesh = std::make_shared<Mesh>();
    std::unordered_set<std::string> warnedShaders;
    GLuint fbo = 0, colorBuffer = 0, depthBuffer = 0;
    glm::ivec2 size{720, 1280};
    bool sizeDirty = true;
    GLuint particleVao = 0, particleVbo = 0;
    size_t particleCapacity = 0;
    GLuint instanceVbo = 0;
    size_t instanceCapacity = 0;
    std::vector<Instance> instances;
    std::vector<DrawItem> items;
    std::vector<glm::mat4> boneStore;
    std::vector<ParticleVertex> particleVertices;
    std::unique_ptr<UiPass> ui;
    std::unique_ptr<InterfaceDrawer> interface;
    StillLayer still;
    StillLayer::Signature stillView;  // what the still picture depends on
    // Where this frame draws over the still picture, and where the last one did: a frame
    // that starts from the picture as the last did needs it put back only there.
    DirtyRects drawnOver, lastDrawnOver;
    bool fromStill = false;   // the frame started from the still picture
    bool restorable = false;  // the last one did, at this size
    FrameStats stats;

    // Shine is a program of its own: the software renderer runs both sides of a branch, so
    // a test of the gloss in the shader would not spare the matte surfaces its cost.
    Program& ProgramFor(Surface surface, Skinning skinning, bool outline, bool glossy = false,
                        bool faceted = false, bool textured = false) {
        glossy = glossy && surface == Surface::Toon && !outline;
        faceted = faceted && !outline && surface != Surface::Ring;  // rings read their corners
        textured = textured && !outline && (surface == Surface::Toon || surface == Surface::Unlit);
        int key = int(surface) * 16 + int(skinning) * 4 + (outline ? 2 : 0) + (glossy ? 1 : 0) +
                  (faceted ? 64 : 0) + (textured ? 128 : 0);
        auto& slot = programs[key];
        if (!slot) {
            slot = std::make_unique<Program>();
            std::string error;
            if (!slot->gl.Build(shaders::WorldVertex(skinning, outline, faceted),
                                shaders::WorldFragment(surface, glossy, faceted, textured), error))
                throw std::runtime_error("world shader: " + error);
            slot->Locate();
            slot->skinned = skinning != Skinning::None;
            slot->outline = outline;
            slot->faceted = faceted;
            slot->textured = textured;
        }
        return *slot;
    }

    bool Stale(const GpuMesh& g) const { return g.owned ? g.owner.expired() : g.frame != frame; }

    static void Delete(GpuMesh& g) {
        for (GLuint vao : {g.vao, g.outlineVao, g.facetVao})
            if (vao) glDeleteVertexArrays(1, &vao);
        for (GLuint buffer : {g.vbo, g.ibo, g.outlineVbo, g.outlineIbo, g.facetVbo, g.facetIbo})
            if (buffer) glDeleteBuffers(1, &buffer);
        for (GLuint texture : g.textures)
            if (texture) glDeleteTextures(1, &texture);
    }

    // At a frame's start: the buffers of meshes that are gone are freed.
    void DropGoneMeshes() {
        for (auto it = meshes.begin(); it != meshes.end();)
            if (Stale(it->second)) {
                Delete(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
    }

    const GpuMesh& Upload(const Mesh& mesh) {
        auto it = meshes.find(&mesh);
        if (it != meshes.end()) {
            if (!Stale(it->second)) return it->second;
            Delete(it->second);  // another mesh at a freed one's address
            meshes.erase(it);
        }
        GpuMesh g;
        g.owner = mesh.weak_from_this();
        g.owned = !g.owner.expired();
        g.frame = frame;
        // Bodies are drawn whole; large rigid parts by the clusters in view.
        ClusteredIndices grouped;
        if (mesh.isSkinned()) {
            grouped.indices = mesh.indices;
            g.skin = std::make_shared<SkinBounds>(mesh);
        } else {
            grouped = ClusterMesh(mesh);
            g.clusters = std::move(grouped.clusters);
        }
        // The surface and its outline shell; both index their triangles alike, so a part's
        // range and clusters hold for either.
        const OutlineHull hull = WeldForOutline(mesh, grouped.indices);
        VertexArray(mesh.vertices, grouped.indices, g.vao, g.vbo, g.ibo);
        VertexArray(hull.vertices, hull.indices, g.outlineVao, g.outlineVbo, g.outlineIbo);
        Textures(mesh, g);
        // A welded corner stands for every face at its place, whatever their uv: a picture
        // needs each face's own.
        const bool textured =
            std::any_of(g.textures.begin(), g.textures.end(), [](GLuint t) { return t != 0; });
        const FacetWeld facets = textured ? FacetWeld{} : WeldFacets(mesh, grouped.indices);
        if (facets.faceted)
            VertexArray(facets.vertices, facets.indices, g.facetVao, g.facetVbo, g.facetIbo);
        g.skinning = Skinning::OneBone;
        for (const Vertex& v : mesh.vertices)
            if (v.weights.y != 0.0f || v.weights.z != 0.0f || v.weights.w != 0.0f) {
                g.skinning = Skinning::FourBones;
                break;
            }
        return meshes.emplace(&mesh, g).first->second;
    }

    // The parts' pictures, each uploaded once per mesh with its mipmaps.
    static void Textures(const Mesh& mesh, GpuMesh& g) {
        g.textures.assign(mesh.parts.size(), 0);
        std::map<std::tuple<const Sprite*, TextureWrap, TextureWrap, bool>, GLuint> made;
        auto wrap = [](TextureWrap w) {
            return GLint(w == TextureWrap::Clamp    ? GL_CLAMP_TO_EDGE
                         : w == TextureWrap::Mirror ? GL_MIRRORED_REPEAT
                                                    : GL_REPEAT);
        };
        for (size_t i = 0; i < mesh.parts.size(); ++i) {
            const SubMesh& part = mesh.parts[i];
            const Sprite* picture = part.texture.get();
            if (!picture || picture->width <= 0 || picture->height <= 0 ||
                picture->Pixels().size() != size_t(picture->width) * size_t(picture->height) * 4)
                continue;
            GLuint& texture = made[{picture, part.wrapU, part.wrapV, part.blocky}];
            if (!texture) {
                glGenTextures(1, &texture);
                glBindTexture(GL_TEXTURE_2D, texture);
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width, picture->height, 0,
                             GL_RGBA, GL_UNSIGNED_BYTE, picture->pixels.data());
                glGenerateMipmap(GL_TEXTURE_2D);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                                part.blocky ? GL_NEAREST : GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap(part.wrapU));
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap(part.wrapV));
            }
            g.textures[i] = texture;
        }
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    void VertexArray(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices,
                     GLuint& vao, GLuint& vbo, GLuint& ibo) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        auto attribute = [](GLuint index, int count, size_t offset) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<void*>(offset));
        };
        attribute(0, 3, offsetof(Vertex, position));
        attribute(1, 3, offsetof(Vertex, normal));
        attribute(2, 2, offsetof(Vertex, uv));
        attribute(3, 4, offsetof(Vertex, color));
        attribute(4, 4, offsetof(Vertex, joints));
        attribute(5, 4, offsetof(Vertex, weights));
        // The instance matrices: one per instance, pointed at each run's slots when drawn.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        for (GLuint c = 0; c < 7; ++c) {
            glEnableVertexAttribArray(6 + c);
            glVertexAttribDivisor(6 + c, 1);
        }
        PointInstances(0);
        glBindVertexArray(0);
    }

    // Points the bound vertex array's instance attributes at the instance buffer's `first`
    // slot (GLES 3.0 has no base instance).
    void PointInstances(size_t first) {
        size_t base = first * sizeof(Instance);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(
                6 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                reinterpret_cast<void*>(base + offsetof(Instance, model) + c * sizeof(glm::vec4)));
        for (GLuint c = 0; c < 3; ++c)
            glVertexAttribPointer(
                10 + c, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                reinterpret_cast<void*>(base + offsetof(Instance, normal) + c * sizeof(glm::vec3)));
    }

    // The software renderer builds machine code for a program and a set of states on their
    // first draw together, stalling that frame (the first confetti, the first see-through
    // surface). One empty triangle with each program in each pass's states, at start, takes
    // those stalls out of play.
    void Warm() {
        warmMesh->vertices.resize(3);  // all at one point: nothing is filled
        warmMesh->indices = {0, 1, 2};
        warmMesh->parts = {SubMesh{0, 3, Color::White()}};
        const GpuMesh& gpu = Upload(*warmMesh);
        const Instance identity{glm::mat4(1.0f), glm::mat3(1.0f)};
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof identity, &identity, GL_DYNAMIC_DRAW);
        instanceCapacity = sizeof identity;
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, size.x, size.y);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glFrontFace(GL_CW);
        glBindVertexArray(gpu.vao);
        auto drawEach = [&](bool outlines) {
            for (auto& [key, p] : programs) {
                if (p->outline != outlines) continue;
                glUseProgram(p->gl.id());
                if (p->skinned)
                    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
                else
                    glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1);
            }
        };
        // The solid pass, the outlines, the see-through pass and the particles.
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        drawEach(false);
        glCullFace(GL_FRONT);
        drawEach(true);
        glCullFace(GL_BACK);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        drawEach(false);
        glUseProgram(particleProgram->gl.id());
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
        const ParticleVertex point[3] = {};
        glBufferData(GL_ARRAY_BUFFER, sizeof point, point, GL_DYNAMIC_DRAW);
        particleCapacity = sizeof point;
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glEnable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }

    void EnsureTarget() {
        if (!sizeDirty) return;
        sizeDirty = false;
        if (!fbo) {
            glGenFramebuffers(1, &fbo);
            glGenRenderbuffers(1, &colorBuffer);
            glGenRenderbuffers(1, &depthBuffer);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  colorBuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  depthBuffer);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw std::runtime_error("the picture's framebuffer is incomplete");
    }

    void WarnShader(const Material* m) {
        if (!m || m->shader.empty() || m->shader == "Toon" || m->shader == "Unlit" ||
            m->shader == "Ring")
            return;
        if (warnedShaders.insert(m->shader).second)
            Log::Error("material \"" + m->name + "\": unknown shader \"" + m->shader +
                       "\", drawn as Toon");
    }

    // The steps of a frame, in the order Render takes them.
    FrameView frameView;
    PassState state;
    bool anyOver = false;  // some draw goes over the interface

    void BeginFrame();
    void Clear();
    void Collect(const RenderWorld& world);
    void AddParts(const Renderer& r, const Mesh& mesh, const GpuMesh& gpu, const DrawItem& item);
    bool PlaceBody(const SkinnedMeshRenderer& body, const GpuMesh& gpu, DrawItem& item,
                   glm::vec3& centre, float& radius);
    void Sort();
    StillLayer::Use DecideStill();
    void MarkDrawnOver();
    void UploadInstances();
    void DrawWorld(StillLayer::Use layer);
    void DrawSolid();
    void DrawPass(bool transparent);
    void DrawOutlines();
    void Use(const Program& p);
    void LookUniforms(const Program& p, const Look& look);
    void Draw(size_t first, size_t last, const Program& p);
    void DrawBody(size_t first, size_t last, const Program& p, const void* indices);
    void DrawClusters(const DrawItem& it, const Program& p);
    size_t RunEnd(size_t first, bool outlines) const;
    bool Outlined(const DrawItem& it) const;
    void DrawParticles(Scene& scene);
    void DrawInterface(Scene& scene, const Camera* camera);
    void DrawOverInterface();
};

void SceneRenderer::Impl::BeginFrame() {
    restorable = fromStill && !sizeDirty;
    fromStill = false;
    EnsureTarget();
    std::swap(drawnOver, lastDrawnOver);
    drawnOver.Clear(size);
    // The interface drawn since, this renderer's or an overlay's, is over the picture too.
    ui->TakeDrawn(lastDrawnOver);
    ++frame;
    DropGoneMeshes();
    stats = {};
    state = {};
    anyOver = false;
    // The interface lays out on the picture it is drawn into.
    Camera::SetScreenSize(glm::vec2(size));
}

void SceneRenderer::Impl::Clear() {
    const float* c = frameView.clearTo;
    glClearColor(c[0], c[1], c[2], c[3]);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// This frame's draws, leaving out what lies wholly outside the view.
void SceneRenderer::Impl::Collect(const RenderWorld& world) {
    const FrameView& v = frameView;
    items.clear();
    boneStore.clear();
    for (Renderer* r : world.renderers()) {
        const Mesh* mesh = r->ResolveMesh();
        if (!mesh || mesh->parts.empty()) continue;
        DrawItem item{};
        item.placed = true;
        item.renderer = r;
        item.mesh = mesh;
        item.model = r->transform().localToWorldMatrix();
        item.instance = -1;
        item.bones = -1;
        glm::vec3 centre =
            glm::vec3(item.model * glm::vec4((mesh->boundsMin + mesh->boundsMax) * 0.5f, 1));
        item.scale =
            std::max({glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
                      glm::length(glm::vec3(item.model[2]))});
        float radius = glm::length(mesh->boundsMax - mesh->boundsMin) * 0.5f * item.scale;
        const SkinnedMeshRenderer* skinned = r->AsSkinned();
        item.skinned = skinned && mesh->isSkinned() && !skinned->bones.empty();
        if (!item.skinned && v.frustum.Outside(centre, radius)) continue;
        const GpuMesh& gpu = Upload(*mesh);
        if (item.skinned && !PlaceBody(*skinned, gpu, item, centre, radius)) continue;
        item.centre = centre;
        item.radius = radius;
        item.depth = glm::dot(centre - v.eye, v.forward);
        item.farEdge = item.depth + radius;
        item.over = DrawnOverInterface(world, *r);
        anyOver |= item.over;
        item.mirrored = glm::determinant(glm::mat3(item.model)) < 0.0f;
        ++stats.objects;
        AddParts(*r, *mesh, gpu, item);
    }
}

// A body's bones into the frame's store, and its sphere from where they put it (a skeleton
// can carry a body far from its rest pose); false, with nothing stored, when out of view.
bool SceneRenderer::Impl::PlaceBody(const SkinnedMeshRenderer& body, const GpuMesh& gpu,
                                    DrawItem& item, glm::vec3& centre, float& radius) {
    const FrameView& v = frameView;
    item.bones = int(boneStore.size());
    boneStore.resize(boneStore.size() + SkinnedMeshRenderer::kMaxBones);
    glm::mat4* out = boneStore.data() + item.bones;
    const int n = body.BoneMatrices(out);
    for (int i = n; i < SkinnedMeshRenderer::kMaxBones; ++i)
        out[i] = glm::mat4(1.0f);
    bool outOfView;
    item.placed = gpu.skin && gpu.skin->bounded();
    if (item.placed) {
        glm::vec3 posed;
        float reach;
        gpu.skin->Sphere(out, n, posed, reach);
        centre = glm::vec3(item.model * glm::vec4(posed, 1.0f));
        radius = reach * item.scale;
        outOfView = v.frustum.Outside(centre, radius);
    } else {
        const float along = glm::dot(centre - v.eye, v.forward);
        outOfView =
            along + radius < v.camera->nearClipPlane || along - radius > v.camera->farClipPlane;
    }
    if (outOfView) boneStore.resize(size_t(item.bones));
    return !outOfView;
}

// One draw per part of a renderer in view, each with its material's look.
void SceneRenderer::Impl::AddParts(const Renderer& r, const Mesh& mesh, const GpuMesh& gpu,
                                   const DrawItem& item) {
    for (uint32_t part = 0; part < mesh.parts.size(); ++part) {
        DrawItem it = item;
        it.material = r.MaterialFor(part);
        WarnShader(it.material);
        it.gpu = &gpu;
        it.part = part;
        it.look = LookOf(it.material, mesh.parts[part], frameView.ambientRgb);
        it.surface = SurfaceOf(it.material);
        it.glossy = it.look.gloss > 0.0f;
        it.transparent = it.look.color.w < 0.999f || it.surface == Surface::Ring;
        it.textured = gpu.textures[part] != 0;
        items.push_back(it);
    }
}

// Solid first, grouped by program, material and mesh; see-through after, far to near.
// Bodies go before the rigid world, and within a program near before far in coarse steps
// of the bounds' far edge, so that big things (ground, water) come last: the depth test
// then spares hidden pixels their shading.
void SceneRenderer::Impl::Sort() {
    std::sort(items.begin(), items.end(), DrawsBefore);
}

// Solid rigid parts that have stayed as they are, under a view that has too, come from the
// still layer's picture.
StillLayer::Use SceneRenderer::Impl::DecideStill() {
    const FrameView& v = frameView;
    stillView.clear();
    stillView.insert(stillView.end(), glm::value_ptr(v.viewProj), glm::value_ptr(v.viewProj) + 16);
    for (const glm::vec3& x : {v.toLight, v.lightRgb, v.ambientRgb, v.eye})
        stillView.insert(stillView.end(), {x.x, x.y, x.z});
    stillView.insert(stillView.end(),
                     {v.fogColor.x, v.fogColor.y, v.fogColor.z, v.fogColor.w, v.fogRange.x,
                      v.fogRange.y, v.clearTo[0], v.clearTo[1], v.clearTo[2]});
    still.BeginFrame(size, stillView);
    for (DrawItem& it : items) {
        if (it.skinned || it.transparent || it.over) continue;
        std::array<float, 16> look;
        std::memcpy(look.data(), &it.look, sizeof look);
        it.still = still.Settled(it.renderer->id(), it.part, it.model, look);
    }
    const StillLayer::Use layer = still.Decide();
    stats.stillRedrawn = layer == StillLayer::Use::Rebuild;
    stats.stillUnused = layer == StillLayer::Use::None;
    return layer;
}

// Where the draws that are not in the still picture fall, outlines and all.
void SceneRenderer::Impl::MarkDrawnOver() {
    for (const DrawItem& it : items) {
        if (it.still || it.over) continue;
        if (!it.placed) {
            drawnOver.AddWhole();
            return;
        }
        // An outline reaches its width (in the world) past the surface.
        drawnOver.AddSphere(frameView.viewProj, it.centre,
                            it.radius + std::max(it.look.outlineWidth, 0.0f));
    }
}

// Matrices of the rigid meshes, in draw order, so that a run of equal draws is a run of
// instances.
void SceneRenderer::Impl::UploadInstances() {
    instances.clear();
    for (DrawItem& it : items) {
        if (it.skinned) continue;
        it.instance = int(instances.size());
        instances.push_back({it.model, glm::inverseTranspose(glm::mat3(it.model))});
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const size_t bytes = instances.size() * sizeof(Instance);
    if (bytes > instanceCapacity) {
        instanceCapacity = std::max(bytes, instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instances.data());
}

// The solid world (through the still layer when it is in use), then the see-through
// surfaces blended over it.
void SceneRenderer::Impl::DrawWorld(StillLayer::Use layer) {
    SolidState();
    if (layer == StillLayer::Use::Rebuild) {
        still.BeginRebuild(frameView.clearTo);
        state.stillLayer = true;
        DrawSolid();
        state.stillLayer = false;
    }
    if (layer == StillLayer::Use::None) {
        Clear();
    } else {
        const DirtyRects& back = lastDrawnOver;
        const bool partly = layer == StillLayer::Use::Reuse && restorable && !back.whole();
        if (partly)
            still.RestoreInto(fbo, back);
        else
            still.CopyInto(fbo);
        stats.stillCopied =
            partly ? float(double(back.pixels()) / (double(size.x) * size.y)) : 1.0f;
        glViewport(0, 0, size.x, size.y);
        fromStill = true;
    }
    DrawSolid();
    BlendState();
    glDisable(GL_CULL_FACE);
    DrawPass(true);
    glEnable(GL_CULL_FACE);
}

void SceneRenderer::Impl::DrawSolid() {
    DrawPass(false);
    // The software renderer fills pixels only once its queue is flushed: handed the solid
    // world now, its threads fill it while this one goes on with the outlines and the
    // interface. To a graphics card it is a hint at most.
    glFlush();
    DrawOutlines();
}

// The solid or see-through draws of the current layer and pass.
void SceneRenderer::Impl::DrawPass(bool transparent) {
    for (size_t i = 0; i < items.size();) {
        const DrawItem& it = items[i];
        if (it.transparent != transparent || it.still != state.stillLayer ||
            it.over != state.overPass) {
            ++i;
            continue;
        }
        const size_t last = RunEnd(i, false);
        const Program& p = ProgramFor(it.surface, SkinningOf(it), false, it.glossy,
                                      it.gpu->facetVao != 0, it.textured);
        Use(p);
        LookUniforms(p, it.look);
        Draw(i, last, p);
        i = last;
    }
}

// The back faces, pushed out along the normals, in the outline colour.
void SceneRenderer::Impl::DrawOutlines() {
    glCullFace(GL_FRONT);
    for (size_t i = 0; i < items.size();) {
        const DrawItem& it = items[i];
        if (!Outlined(it)) {
            ++i;
            continue;
        }
        const size_t last = RunEnd(i, true);
        const Program& p = ProgramFor(Surface::Flat, SkinningOf(it), true);
        Use(p);
        glUniform4fv(p.color, 1, glm::value_ptr(it.look.outlineColor));
        glUniform1f(p.outlineWidth, it.look.outlineWidth);
        Draw(i, last, p);
        i = last;
    }
    glCullFace(GL_BACK);
}

bool SceneRenderer::Impl::Outlined(const DrawItem& it) const {
    return it.material && !it.transparent && it.look.outlineWidth > 0.0f &&
           it.still == state.stillLayer && it.over == state.overPass;
}

void SceneRenderer::Impl::Use(const Program& p) {
    if (&p == state.program) return;
    const FrameView& v = frameView;
    glUseProgram(p.gl.id());
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(v.viewProj));
    glUniform3fv(p.lightDir, 1, glm::value_ptr(glm::normalize(v.toLight)));
    glUniform3fv(p.lightColor, 1, glm::value_ptr(v.lightRgb));
    glUniform3fv(p.ambient, 1, glm::value_ptr(v.ambientRgb));
    glUniform3fv(p.eye, 1, glm::value_ptr(v.eye));
    glUniform4fv(p.fogColor, 1, glm::value_ptr(v.fogColor));
    glUniform2fv(p.fogRange, 1, glm::value_ptr(v.fogRange));
    state.program = &p;
    state.look = nullptr;
    state.bones = -1;
}

void SceneRenderer::Impl::LookUniforms(const Program& p, const Look& look) {
    if (state.look && *state.look == look) return;
    glUniform4fv(p.color, 1, glm::value_ptr(look.color));
    glUniform4fv(p.shade, 1, glm::value_ptr(look.shade));
    glUniform1f(p.gloss, look.gloss);
    glUniform1f(p.arc, look.arc);
    glUniform1f(p.inner, look.inner);
    state.look = &look;
}

// Draws items [first, last): skinned ones are consecutive parts of one body, drawn as one
// range of its indices; rigid ones share mesh, part and look and go out as one instanced
// call.
void SceneRenderer::Impl::Draw(size_t first, size_t last, const Program& p) {
    const DrawItem& it = items[first];
    const GLuint vao = p.outline ? it.gpu->outlineVao : p.faceted ? it.gpu->facetVao : it.gpu->vao;
    if (state.vao != vao) {
        glBindVertexArray(vao);
        state.vao = vao;
    }
    if (p.textured && state.texture != it.gpu->textures[it.part]) {
        state.texture = it.gpu->textures[it.part];
        glBindTexture(GL_TEXTURE_2D, state.texture);
    }
    // A mirrored model's outward faces wind the other way on screen.
    if (state.mirrored != it.mirrored) {
        state.mirrored = it.mirrored;
        glFrontFace(it.mirrored ? GL_CCW : GL_CW);
    }
    const SubMesh& part = it.mesh->parts[it.part];
    const void* indices = reinterpret_cast<void*>(size_t(part.firstIndex) * sizeof(uint32_t));
    if (it.skinned) {
        DrawBody(first, last, p, indices);
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    PointInstances(size_t(it.instance));
    const bool clustered = last - first == 1 && it.part < it.gpu->clusters.size() &&
                           !it.gpu->clusters[it.part].empty();
    if (clustered) {
        DrawClusters(it, p);
        return;
    }
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(part.indexCount), GL_UNSIGNED_INT, indices,
                            GLsizei(last - first));
    stats.triangles += int(part.indexCount / 3 * (last - first));
    ++stats.drawCalls;
}

void SceneRenderer::Impl::DrawBody(size_t first, size_t last, const Program& p,
                                   const void* indices) {
    const DrawItem& it = items[first];
    uint32_t count = 0;
    for (size_t k = first; k < last; ++k)
        count += it.mesh->parts[items[k].part].indexCount;
    if (state.bones != it.bones) {
        glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(it.model));
        const glm::mat3 normal = glm::inverseTranspose(glm::mat3(it.model));
        glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
        glUniformMatrix4fv(p.bones, SkinnedMeshRenderer::kMaxBones, GL_FALSE,
                           glm::value_ptr(boneStore[size_t(it.bones)]));
        state.bones = it.bones;
    }
    glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT, indices);
    stats.triangles += int(count / 3);
    ++stats.drawCalls;
}

// One mesh alone: only its clusters in view, near neighbours in one call. An outline
// reaches its width past the surface.
void SceneRenderer::Impl::DrawClusters(const DrawItem& it, const Program& p) {
    const float grow = p.outline ? it.look.outlineWidth : 0.0f;
    uint32_t runFirst = 0, runCount = 0;
    auto send = [&] {
        if (!runCount) return;
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(runCount), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(size_t(runFirst) * sizeof(uint32_t)), 1);
        stats.triangles += int(runCount / 3);
        ++stats.drawCalls;
        runCount = 0;
    };
    for (const MeshCluster& c : it.gpu->clusters[it.part]) {
        const glm::vec3 at(it.model * glm::vec4(c.centre, 1.0f));
        if (frameView.frustum.Outside(at, c.radius * it.scale + grow)) continue;
        // A short gap of clusters out of view costs the driver less than another call.
        constexpr uint32_t kGap = 3 * 256;
        if (runCount && c.firstIndex - (runFirst + runCount) <= kGap) {
            runCount = c.firstIndex + c.indexCount - runFirst;
        } else {
            send();
            runFirst = c.firstIndex;
            runCount = c.indexCount;
        }
    }
    send();
}

// The end of the run of draws that can go out with items[first]: rigid draws of the same
// mesh, part and look; in an outline pass also the next parts of the same body, when their
// indices follow on and their outlines match.
size_t SceneRenderer::Impl::RunEnd(size_t first, bool outlines) const {
    const DrawItem& a = items[first];
    size_t last = first + 1;
    if (a.skinned) {
        if (!outlines) return last;
        uint32_t end = a.mesh->parts[a.part].firstIndex + a.mesh->parts[a.part].indexCount;
        while (last < items.size()) {
            const DrawItem& b = items[last];
            const SubMesh& part = b.mesh->parts[b.part];
            if (b.renderer != a.renderer || !b.skinned || part.firstIndex != end || !Outlined(b) ||
                b.look.outlineColor != a.look.outlineColor ||
                b.look.outlineWidth != a.look.outlineWidth)
                break;
            end += part.indexCount;
            ++last;
        }
        return last;
    }
    while (last < items.size()) {
        const DrawItem& b = items[last];
        if (b.skinned || b.still != a.still || b.over != a.over || b.gpu != a.gpu ||
            b.part != a.part || b.surface != a.surface || b.glossy != a.glossy ||
            b.mirrored != a.mirrored || b.transparent != a.transparent ||
            (outlines && !Outlined(b)) || !(b.look == a.look))
            break;
        ++last;
    }
    return last;
}

// Small quads turned towards the camera and spinning about their axis, blended over the
// world; then the state the interface expects.
void SceneRenderer::Impl::DrawParticles(Scene& scene) {
    particleVertices.clear();
    const Transform& eye = frameView.camera->transform();
    const glm::vec3 camRight = eye.right(), camUp = eye.up();
    if (ParticleWorld* particles = scene.FindSystem<ParticleWorld>()) {
        for (ParticleSystem* ps : particles->systems()) {
            const float half = ps->size * 0.5f;
            for (const auto& p : ps->particles()) {
                const float fade = std::clamp((p.lifetime - p.age) / 0.4f, 0.0f, 1.0f);
                const glm::vec4 c(p.color.r, p.color.g, p.color.b, p.color.a * fade);
                // A paper square tumbling: its width shrinks and grows with the spin.
                const float s = std::sin(p.spin), co = std::cos(p.spin);
                const glm::vec3 a = (camRight * co + camUp * s) * half;
                const glm::vec3 b = (-camRight * s + camUp * co) * half *
                                    (0.35f + 0.65f * std::abs(std::cos(p.spin * 0.7f)));
                const glm::vec3 q[4] = {p.position - a - b, p.position + a - b, p.position + a + b,
                                        p.position - a + b};
                for (int k : {0, 1, 2, 0, 2, 3})
                    particleVertices.push_back({q[k], c});
                drawnOver.AddSphere(frameView.viewProj, p.position, half * 1.5f);
                ++stats.particles;
            }
        }
    }
    if (!particleVertices.empty()) {
        const Program& p = *particleProgram;
        glUseProgram(p.gl.id());
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(frameView.viewProj));
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
        const size_t bytes = particleVertices.size() * sizeof(ParticleVertex);
        if (bytes > particleCapacity) {
            particleCapacity = std::max(bytes, particleCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleCapacity), nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), particleVertices.data());
        glDisable(GL_CULL_FACE);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(particleVertices.size()));
        glEnable(GL_CULL_FACE);
        ++stats.drawCalls;
    }
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CW);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
}

// The interface on top, after the world has been handed over.
void SceneRenderer::Impl::DrawInterface(Scene& scene, const Camera* camera) {
    glFlush();
    ui->Begin(glm::vec2(size));
    if (camera) interface->DrawWorldLabels(scene, *camera, *ui);
    interface->Draw(scene, *ui);
    stats.drawCalls += ui->End();
}

// Over the interface, with a depth of its own: its state is set again, as the interface
// left it otherwise.
void SceneRenderer::Impl::DrawOverInterface() {
    drawnOver.AddWhole();  // its depth is cleared
    glClear(GL_DEPTH_BUFFER_BIT);
    SolidState();
    state.program = nullptr;
    state.vao = 0;
    state.texture = 0;
    state.mirrored = false;
    state.overPass = true;
    DrawSolid();
    glBindVertexArray(0);
}

SceneRenderer::SceneRenderer() : _impl(std::make_unique<Impl>()) {
    std::string error;
    _impl->particleProgram = std::make_unique<Program>();
    if (!_impl->particleProgram->gl.Build(shaders::ParticleVertex(), shaders::ParticleFragment(),
                                          error))
        throw std::runtime_error("particle shader: " + error);
    _impl->particleProgram->Locate();
    // Build the common programs now, so a broken driver shows at start and not mid-game.
    for (bool faceted : {false, true}) {
        for (Surface s : {Surface::Toon, Surface::Unlit, Surface::Ring})
            _impl->ProgramFor(s, Skinning::None, false, false, faceted);
        _impl->ProgramFor(Surface::Toon, Skinning::None, false, true, faceted);
        for (Skinning k : {Skinning::OneBone, Skinning::FourBones})
            _impl->ProgramFor(Surface::Toon, k, false, false, faceted);
    }
    for (Skinning k : {Skinning::OneBone, Skinning::FourBones})
        _impl->ProgramFor(Surface::Flat, k, true);
    _impl->ProgramFor(Surface::Flat, Skinning::None, true);
    glGenVertexArrays(1, &_impl->particleVao);
    glGenBuffers(1, &_impl->particleVbo);
    glBindVertexArray(_impl->particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, _impl->particleVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                          reinterpret_cast<void*>(offsetof(ParticleVertex, position)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                          reinterpret_cast<void*>(offsetof(ParticleVertex, color)));
    glBindVertexArray(0);
    _impl->ui = std::make_unique<UiPass>();
    _impl->interface = std::make_unique<InterfaceDrawer>();
    _impl->items.reserve(1024);
    _impl->instances.reserve(1024);
    _impl->boneStore.reserve(64 * SkinnedMeshRenderer::kMaxBones);
    glGenBuffers(1, &_impl->instanceVbo);
    _impl->particleVertices.reserve(6 * 512);
    _impl->EnsureTarget();
    _impl->Warm();
}

SceneRenderer::~SceneRenderer() {
    for (auto& [mesh, g] : _impl->meshes)
        Impl::Delete(g);
    if (_impl->particleVao) glDeleteVertexArrays(1, &_impl->particleVao);
    if (_impl->particleVbo) glDeleteBuffers(1, &_impl->particleVbo);
    if (_impl->instanceVbo) glDeleteBuffers(1, &_impl->instanceVbo);
    if (_impl->fbo) {
        glDeleteFramebuffers(1, &_impl->fbo);
        glDeleteRenderbuffers(1, &_impl->colorBuffer);
        glDeleteRenderbuffers(1, &_impl->depthBuffer);
    }
}

void SceneRenderer::SetPictureSize(glm::ivec2 size) {
    size = glm::clamp(size, glm::ivec2(1), glm::ivec2(8192));
    if (size == _impl->size) return;
    _impl->size = size;
    _impl->sizeDirty = true;
}

glm::ivec2 SceneRenderer::pictureSize() const {
    return _impl->size;
}

const FrameStats& SceneRenderer::stats() const {
    return _impl->stats;
}

size_t SceneRenderer::meshesOnGpu() const {
    return _impl->meshes.size();
}

UiPass& SceneRenderer::ui() {
    return *_impl->ui;
}

void SceneRenderer::Advance(Scene& scene, float dt) {
    if (ParticleWorld* particles = scene.FindSystem<ParticleWorld>())
        for (ParticleSystem* p : particles->systems())
            p->Simulate(dt);
}

void SceneRenderer::Render(Scene& scene) {
    Impl& d = *_impl;
    d.BeginFrame();
    RenderWorld* world = scene.FindSystem<RenderWorld>();
    Camera* camera = MainCamera(scene, world);
    glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
    glViewport(0, 0, d.size.x, d.size.y);
    if (!camera || !world) {
        d.frameView = FrameView{};
        std::copy_n(kNoCameraBackground, 4, d.frameView.clearTo);
        d.Clear();
        d.DrawInterface(scene, camera);
        return;
    }
    d.frameView = ViewOf(*camera, *world);
    d.Collect(*world);
    d.Sort();
    const StillLayer::Use layer = d.DecideStill();
    d.MarkDrawnOver();
    d.UploadInstances();
    d.DrawWorld(layer);
    d.DrawParticles(scene);
    d.DrawInterface(scene, camera);
    if (d.anyOver) d.DrawOverInterface();
}

void SceneRenderer::Present(glm::ivec2 windowSize) {
    Impl& d = *_impl;
    glm::vec2 window = glm::max(glm::vec2(windowSize), glm::vec2(1.0f));
    glm::vec2 picture(d.size);
    float scale = std::min(window.x / picture.x, window.y / picture.y);
    glm::ivec2 shown = glm::max(glm::ivec2(picture * scale), glm::ivec2(1));
    glm::ivec2 offset = (glm::ivec2(window) - shown) / 2;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, int(window.x), int(window.y));
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.fbo);
    glBlitFramebuffer(0, 0, d.size.x, d.size.y, offset.x, offset.y, offset.x + shown.x,
                      offset.y + shown.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
}

std::vector<uint8_t> SceneRenderer::ReadPixels() const {
    const Impl& d = *_impl;
    std::vector<uint8_t> pixels(size_t(d.size.x) * size_t(d.size.y) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, d.size.x, d.size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom-up.
    size_t row = size_t(d.size.x) * 4;
    std::vector<uint8_t> line(row);
    for (int y = 0; y < d.size.y / 2; ++y) {
        uint8_t* a = pixels.data() + size_t(y) * row;
        uint8_t* b = pixels.data() + size_t(d.size.y - 1 - y) * row;
        std::copy_n(a, row, line.data());
        std::copy_n(b, row, a);
        std::copy_n(line.data(), row, b);
    }
    return pixels;
}

void SceneRenderer::Finish() const {
    glFinish();
#ifdef __EMSCRIPTEN__
    // A browser's finish returns at once; reading a pixel back waits for the drawing.
    GLubyte pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
#endif
}

}  // namespace engine
