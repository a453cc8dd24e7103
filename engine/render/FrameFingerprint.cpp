/*
 * Folds what one frame would draw into a 64-bit number. FrameFingerprint mixes in the picture and
 * screen sizes, then the 3D world through AddWorld, then the draw items of canvases on active root
 * objects. All of it goes into one Hasher, so the order of the Add calls is part of the result.
 * Objects mostly go in by address, followed by values of theirs that can change in place. Anything
 * new that affects drawing has to be added here too, or a change in it leaves the number as it
 * was.
 */
#include "engine/render/FrameFingerprint.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/assets/Material.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/OverInterface.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleWorld.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/WorldLabel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"

namespace engine {
namespace {

// FNV-1a over the plain values' bytes, taken eight at a time.
class Hasher {
  public:
    void Bytes(const void* data, size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t word;
            std::memcpy(&word, b + i, 8);
            Mix(word);
        }
        if (i < n) {  // the last few bytes as one word
            uint64_t word = 0;
            std::memcpy(&word, b + i, n - i);
            // The count of leftover bytes, 1 to 7, goes into the top byte, which on a
            // little-endian machine those bytes never reach: a 12-byte vector gives one full word,
            // then a word of 4 bytes marked with a 4.
            Mix(word ^ (uint64_t(n - i) << 56));
        }
    }
    template <class T>
    void Add(const T& value) {
        // The raw bytes are hashed, so pointers count by address and 0.0 differs from -0.0. A
        // std::string would land here rather than in the string_view overload and fail to compile,
        // which is why callers convert it first.
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(&value, sizeof value);
    }
    void Add(std::string_view text) {
        // Without the length, an empty text would mix in nothing, and one of 16 bytes would hash
        // like two of 8.
        Add(text.size());
        Bytes(text.data(), text.size());
    }
    uint64_t value() const { return _h; }

  private:
    void Mix(uint64_t v) {
        _h ^= v;
        _h *= 1099511628211ull;
        // The multiplication carries a change only towards the higher bits; this shift brings it
        // back down to the lower ones.
        _h ^= _h >> 29;
    }
    uint64_t _h = 14695981039346656037ull;
};

void AddColor(Hasher& h, const Color& c) {
    h.Add(c);
}

// The bones' placing as their local values along each one's chain of parents, every
// transform once: what their matrices are made of, without multiplying them out.
void AddBones(Hasher& h, const SkinnedMeshRenderer& body,
              std::unordered_set<const Transform*>& seen) {
    h.Add(body.bones.size());
    for (const Ref<Transform>& bone : body.bones) {
        const Transform* t = bone.get();
        // The bone's own address goes in even when the walk below stops at once, so exchanging two
        // bones still shows.
        h.Add(t);
        // A transform already in `seen` ends the walk, since its parents were hashed along with
        // it: in a chain of hip, spine and arm, a spine that comes after the hip adds just its own
        // values.
        for (; t && seen.insert(t).second; t = t->parent()) {
            h.Add(t->localPosition), h.Add(t->localRotation), h.Add(t->localScale);
            h.Add(t->parent());
        }
    }
}

void AddMaterial(Hasher& h, const Material* m) {
    // The address alone would miss a colour or number changed in place, so the values follow it. A
    // missing material still leaves its null address.
    h.Add(m);
    if (!m) return;
    h.Add(std::string_view(m->shader));
    for (const auto& [name, color] : m->colors()) {
        h.Add(std::string_view(name));
        AddColor(h, color);
    }
    for (const auto& [name, value] : m->floats()) {
        h.Add(std::string_view(name));
        h.Add(value);
    }
}

void AddImage(Hasher& h, const Image& image) {
    // The sprite counts by its identity, not by its pixels.
    h.Add(image.sprite.shared().get());
    AddColor(h, image.color);
    h.Add(image.type), h.Add(image.fillMethod), h.Add(image.fillAmount);
    h.Add(image.shadow);
    AddColor(h, image.shadowColor);
    h.Add(image.shadowOffset);
}

// What a label draws besides the places of its letters.
void AddTextLook(Hasher& h, const Text& text) {
    h.Add(std::string_view(text.text));
    AddColor(h, text.color);
    h.Add(text.fontSize), h.Add(text.alignment), h.Add(text.richText), h.Add(text.bestFit);
    h.Add(text.shadow);
    AddColor(h, text.shadowColor);
    h.Add(text.shadowOffset);
    h.Add(text.outline);
    AddColor(h, text.outlineColor);
    h.Add(text.outlineWidth);
}

void AddLaidOut(Hasher& h, Text& text) {
    // Wrapping and fitting show up here, as the size and corners of each letter.
    for (const LaidOutChar& c : text.Layout().characters) {
        h.Add(c.codepoint), h.Add(c.size);
        h.Add(c.bottomLeft), h.Add(c.topLeft), h.Add(c.topRight), h.Add(c.bottomRight);
    }
}

// The renderer's test of a rigid mesh against the view: its bounds' sphere, scaled.
bool OutOfView(const Frustum& frustum, const Mesh& mesh, const glm::mat4& model) {
    const glm::vec3 centre =
        glm::vec3(model * glm::vec4((mesh.boundsMin + mesh.boundsMax) * 0.5f, 1));
    // The largest of the three axis scales keeps the sphere around an unevenly scaled box. Bounds
    // of 2 x 2 x 1 have a diagonal of 3, so half of it is 1.5, and scales of 1, 2 and 1 make the
    // radius 3.
    const float scale =
        std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                  glm::length(glm::vec3(model[2]))});
    return frustum.Outside(centre, glm::length(mesh.boundsMax - mesh.boundsMin) * 0.5f * scale);
}

void AddWorld(Hasher& h, Scene& scene, const RenderWorld& world) {
    Camera* camera = nullptr;
    // A camera on the object tagged MainCamera wins if it is active and enabled; otherwise the
    // first in the world's list is taken.
    if (GameObject* tagged = scene.FindWithTag("MainCamera"))
        if (auto* c = tagged->GetComponent<Camera>(); c && c->isActiveAndEnabled()) camera = c;
    if (!camera && !world.cameras().empty()) camera = world.cameras().front();
    // A null camera goes in as well, so losing the camera changes the hash. Without one, nothing
    // else of the world is hashed.
    h.Add(camera);
    if (!camera) return;
    h.Add(camera->projectionMatrix() * camera->viewMatrix());
    h.Add(camera->transform().localToWorldMatrix());
    h.Add(camera->nearClipPlane), h.Add(camera->farClipPlane);
    h.Add(camera->fogStart), h.Add(camera->fogEnd);
    AddColor(h, camera->backgroundColor);
    if (!world.lights().empty()) {
        const Light& light = *world.lights().front();
        h.Add(light.transform().localToWorldMatrix());
        AddColor(h, light.color);
        h.Add(light.intensity);
        AddColor(h, light.ambientColor);
    }
    for (const OverInterface* o : world.overInterface())
        h.Add(o);

    static thread_local std::unordered_set<const Transform*> seen;
    // Emptied on each call, or bones that moved since the last frame would be skipped as already
    // hashed. Within a call it is shared, so bodies on the same skeleton hash its values once.
    seen.clear();
    const Frustum frustum(camera->projectionMatrix() * camera->viewMatrix());
    for (const Renderer* r : world.renderers()) {
        const Mesh* mesh = r->ResolveMesh();
        if (!mesh || mesh->parts.empty()) continue;
        const glm::mat4 model = r->transform().localToWorldMatrix();
        const SkinnedMeshRenderer* skinned = r->AsSkinned();
        // A rigid part out of view is not drawn, as the renderer tests it; a body counts
        // wherever it stands.
        if (!(skinned && mesh->isSkinned() && !skinned->bones.empty()) &&
            OutOfView(frustum, *mesh, model))
            continue;
        // A rigid mesh that enters or leaves the view changes the hash, because everything from
        // here on is added or left out for it.
        h.Add(r), h.Add(mesh);
        h.Add(mesh->parts.size());
        h.Add(model);
        for (size_t part = 0; part < mesh->parts.size(); ++part) {
            AddMaterial(h, r->MaterialFor(part));
            AddColor(h, mesh->parts[part].color);
        }
        if (skinned) AddBones(h, *skinned, seen);
    }
    if (const ParticleWorld* particles = scene.FindSystem<ParticleWorld>())
        for (const ParticleSystem* ps : particles->systems()) {
            // The count marks where one system's particles end and the next system begins.
            h.Add(ps), h.Add(ps->size), h.Add(ps->particles().size());
            for (const auto& p : ps->particles()) {
                h.Add(p.position), h.Add(p.age), h.Add(p.lifetime), h.Add(p.spin);
                AddColor(h, p.color);
            }
        }
    for (const WorldLabel* label : world.labels()) {
        const GameObject& root = label->gameObject();
        // The active flag goes in before the skip, so hiding a label changes the hash, while later
        // changes to a hidden one do not.
        h.Add(label), h.Add(root.activeInHierarchy());
        if (!root.activeInHierarchy()) continue;
        h.Add(root.transform().localToWorldMatrix());
        auto addOne = [&](const GameObject& o) {
            if (const Image* image = o.GetComponent<Image>(); image && image->isActiveAndEnabled())
                AddImage(h, *image);
            if (const Text* text = o.GetComponent<Text>(); text && text->isActiveAndEnabled())
                AddTextLook(h, *text);
        };
        addOne(root);
        for (const auto& child : root.children()) {
            h.Add(child.get()), h.Add(child->activeInHierarchy());
            if (!child->activeInHierarchy()) continue;
            h.Add(child->transform().localPosition), h.Add(child->transform().localScale);
            addOne(*child);
        }
    }
}

}  // namespace

uint64_t FrameFingerprint(Scene& scene, glm::ivec2 picture) {
    Hasher h;
    h.Add(picture);
    h.Add(Screen::size());
    h.Add(Screen::safeArea());
    h.Add(Font::Default());
    h.Add(&TextMetrics::Current());
    // A scene without a RenderWorld is told apart by its interface and the values above.
    if (const RenderWorld* world = scene.FindSystem<RenderWorld>()) AddWorld(h, scene, *world);

    static thread_local std::vector<UiDrawItem> items;
    for (auto& root : scene.roots()) {
        const Canvas* canvas = root->GetComponent<Canvas>();
        if (!canvas || !root->activeInHierarchy()) continue;
        h.Add(canvas);
        canvas->CollectDrawItems(items);
        for (const UiDrawItem& item : items) {
            // Either address may be null; adding both records whether the item is an image, a text
            // or both.
            h.Add(item.image), h.Add(item.text);
            h.Add(item.rect), h.Add(item.pivot), h.Add(item.rotation), h.Add(item.unit);
            if (item.image) AddImage(h, *item.image);
            if (item.text) {
                AddTextLook(h, *item.text);
                AddLaidOut(h, *item.text);
            }
        }
    }
    return h.value();
}

}  // namespace engine
