/*
 * Turns the animations of a .glb resource into clips and gives their channels' values at any time.
 * Loading goes from the cache to the bytes, through tinygltf into a model, and then through a
 * reader that checks each key, mirrors it into the engine's space and copies it, so clips outlive
 * the model. Malformed data ends in a LoadError, which lets sampling rely on ordered, finite,
 * non-empty keys without checking again. Rotation channels are prepared once their values are
 * complete, and sampling then uses the stored arcs.
 */
#include "engine/animation/AnimationClip.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <mutex>

#include "engine/assets/LoadError.h"
#include "engine/assets/Resources.h"

namespace engine {
namespace {

// The model importer mirrors x to turn glTF's right-handed space into ours; clips must
// move the imported nodes the same way.
glm::vec4 Mirror(AnimationClip::Path path, glm::vec4 v) {
    // Mirroring x negates the x of a position, so (2, 1, 0) becomes (-2, 1, 0). A rotation keeps x
    // and w and turns the other way about y and z. Scale has no side, so it passes through.
    switch (path) {
        case AnimationClip::Path::Translation:
            return {-v.x, v.y, v.z, 0.0f};
        case AnimationClip::Path::Rotation:
            return {v.x, -v.y, -v.z, v.w};
        case AnimationClip::Path::Scale:
            break;
    }
    return v;
}

// This and the next three callbacks replace the loader's file access: nothing exists, reads and
// writes fail, and names stay as they are, so a model has only the bytes handed to it.
bool NoFile(const std::string&, void*) {
    return false;
}
std::string SameName(const std::string& name, void*) {
    return name;
}
bool NoRead(std::vector<unsigned char>*, std::string*, const std::string&, void*) {
    return false;
}
bool NoWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
    return false;
}
// Reports success without decoding, so embedded images cost nothing and cannot fail a load that
// wants only the animations.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
               const unsigned char*, int, void*) {
    return true;
}

// Keeps a reference to the model, which must outlive it; the file name serves only the error
// messages.
class Reader {
  public:
    Reader(const tinygltf::Model& m, std::string file) : _m(m), _file(std::move(file)) {}

    [[noreturn]] void Fail(const std::string& problem) const {
        throw LoadError(_file, "", "", problem);
    }

    // The floats of a float accessor, `components` per element.
    std::vector<float> Floats(int index, int components) const {
        if (index < 0 || size_t(index) >= _m.accessors.size())
            Fail("an animation accessor index is out of range");
        const tinygltf::Accessor& a = _m.accessors[size_t(index)];
        if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) Fail("animation keys must be floats");
        if (tinygltf::GetNumComponentsInType(uint32_t(a.type)) != components)
            Fail("an animation accessor has the wrong number of components");
        if (a.bufferView < 0 || size_t(a.bufferView) >= _m.bufferViews.size())
            Fail("an animation accessor has no buffer view");
        const tinygltf::BufferView& v = _m.bufferViews[size_t(a.bufferView)];
        if (v.buffer < 0 || size_t(v.buffer) >= _m.buffers.size())
            Fail("a buffer view names no buffer");
        const auto& data = _m.buffers[size_t(v.buffer)].data;
        // A stride of zero means tightly packed elements. Three vec3 elements (12 bytes each) with
        // stride 16 from byte 8 end at 8 + 16 * 2 + 12 = 52.
        size_t element = sizeof(float) * size_t(components);
        size_t stride = v.byteStride ? v.byteStride : element;
        size_t start = v.byteOffset + a.byteOffset;
        // The last element must end within both the buffer's data and its view. The count is
        // tested first because count - 1 is unsigned and would wrap at zero.
        if (a.count > 0 && (start + stride * (a.count - 1) + element > data.size() ||
                            start + stride * (a.count - 1) + element > v.byteOffset + v.byteLength))
            Fail("an animation accessor reaches past its buffer");
        // The result is packed whatever the stride was; memcpy is used because the source bytes
        // need not be aligned for floats.
        std::vector<float> out(a.count * size_t(components));
        for (size_t i = 0; i < a.count; ++i)
            std::memcpy(&out[i * size_t(components)], &data[start + i * stride], element);
        return out;
    }

    AnimationClip Clip(const tinygltf::Animation& anim) const {
        AnimationClip clip;
        clip.name = anim.name;
        for (const tinygltf::AnimationChannel& ch : anim.channels) {
            if (ch.sampler < 0 || size_t(ch.sampler) >= anim.samplers.size())
                Fail("animation \"" + anim.name + "\" has a channel without a sampler");
            if (ch.target_node < 0 || size_t(ch.target_node) >= _m.nodes.size())
                Fail("animation \"" + anim.name + "\" targets no node");
            const tinygltf::AnimationSampler& s = anim.samplers[size_t(ch.sampler)];
            AnimationClip::Channel c;
            // The target is kept by name, since a node index means nothing once the model is gone.
            c.target = _m.nodes[size_t(ch.target_node)].name;
            int components = 3;
            if (ch.target_path == "translation") {
                c.path = AnimationClip::Path::Translation;
            } else if (ch.target_path == "rotation") {
                c.path = AnimationClip::Path::Rotation;
                components = 4;
            } else if (ch.target_path == "scale") {
                c.path = AnimationClip::Path::Scale;
            } else {
                continue;  // morph weights: the figures have none
            }
            // glTF lets the interpolation be left out, which means linear.
            if (s.interpolation == "STEP")
                c.interpolation = AnimationClip::Interpolation::Step;
            else if (s.interpolation.empty() || s.interpolation == "LINEAR")
                c.interpolation = AnimationClip::Interpolation::Linear;
            else
                Fail("animation \"" + anim.name + "\" uses " + s.interpolation +
                     " interpolation; only LINEAR and STEP are read");
            c.times = Floats(s.input, 1);
            std::vector<float> v = Floats(s.output, components);
            // Five rotation keys need exactly 20 floats. An empty channel is refused because
            // Sample reads the first and last keys unconditionally.
            if (c.times.empty() || v.size() != c.times.size() * size_t(components))
                Fail("animation \"" + anim.name + "\" has keys and values that do not pair up");
            for (size_t i = 0; i < c.times.size(); ++i) {
                // Equal neighbouring times are allowed and make a jump. NaN is refused because it
                // would break the ordering that the key search depends on.
                if (!std::isfinite(c.times[i]) || c.times[i] < 0.0f ||
                    (i > 0 && c.times[i] < c.times[i - 1]))
                    Fail("animation \"" + anim.name + "\" has key times out of order");
                glm::vec4 value(0.0f);
                for (int k = 0; k < components; ++k) {
                    value[k] = v[i * size_t(components) + size_t(k)];
                    if (!std::isfinite(value[k]))
                        Fail("animation \"" + anim.name + "\" has a value that is not a number");
                }
                c.values.push_back(Mirror(c.path, value));
            }
            // Times ascend, so the last is the channel's latest. Skipped channels never get here
            // and do not lengthen the clip.
            clip.duration = std::max(clip.duration, c.times.back());
            // Must follow the loop above, as the arcs are computed from the mirrored values.
            c.Prepare();
            clip.channels.push_back(std::move(c));
        }
        // Comes after the channels because event times are checked against the finished duration.
        Events(anim, clip);
        return clip;
    }

  private:
    void Events(const tinygltf::Animation& anim, AnimationClip& clip) const {
        // tinygltf asserts on lookups in what is not an object: check each level first.
        if (!anim.extras.IsObject() || !anim.extras.Has("events")) return;
        const tinygltf::Value& events = anim.extras.Get("events");
        if (!events.IsArray())
            Fail("animation \"" + anim.name + "\" has events that are not a list");
        for (size_t i = 0; i < events.ArrayLen(); ++i) {
            const tinygltf::Value& e = events.Get(int(i));
            if (!e.IsObject() || !e.Has("time") || !e.Has("function") ||
                !e.Get("time").IsNumber() || !e.Get("function").IsString())
                Fail("animation \"" + anim.name +
                     "\" has an event without a numeric time and a function name");
            AnimationEvent ev;
            ev.time = float(e.Get("time").GetNumberAsDouble());
            ev.functionName = e.Get("function").Get<std::string>();
            // A missing or non-numeric parameter is no error and leaves the default 0.
            if (e.Has("intParameter") && e.Get("intParameter").IsNumber())
                ev.intParameter = e.Get("intParameter").GetNumberAsInt();
            if (!std::isfinite(ev.time) || ev.time < 0.0f || ev.time > clip.duration)
                Fail("animation \"" + anim.name + "\" has an event outside its time");
            clip.events.push_back(std::move(ev));
        }
        // Stable, so events at the same time keep their order in the file.
        std::stable_sort(
            clip.events.begin(), clip.events.end(),
            [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }

    const tinygltf::Model& _m;
    std::string _file;
};

}  // namespace

// The steps of glm::slerp, split where the keys alone decide, so that a prepared channel
// gives the very same bits.
void AnimationClip::Channel::Prepare() {
    // Clearing first lets Prepare run again after the values change. Channels other than
    // rotations, and those with a single key, keep no arcs.
    arcs.clear();
    if (path != Path::Rotation || values.size() < 2) return;
    arcs.reserve(values.size() - 1);
    for (size_t i = 0; i + 1 < values.size(); ++i) {
        // The quaternion constructor takes w first, while the values store it last.
        glm::quat x(values[i].w, values[i].x, values[i].y, values[i].z);
        glm::quat z(values[i + 1].w, values[i + 1].x, values[i + 1].y, values[i + 1].z);
        float cosTheta = glm::dot(x, z);
        // A quaternion and its negative are the same rotation; a negative dot product means the
        // blend would go the long way round. Only this arc's end is flipped, and the next arc
        // starts from the key as stored.
        if (cosTheta < 0.0f) {
            z = -z;
            cosTheta = -cosTheta;
        }
        Arc arc;
        arc.to = {z.x, z.y, z.z, z.w};
        // Near 1 the sine is too small to divide by, and rounding can push the cosine above 1,
        // where acos gives NaN. Such arcs leave angle and sinAngle at zero, unused.
        arc.straight = cosTheta > 1.0f - glm::epsilon<float>();
        if (!arc.straight) {
            // This is half the turn: keys 90 degrees apart have a dot product of about 0.707 and
            // an angle of about 0.785.
            arc.angle = std::acos(cosTheta);
            arc.sinAngle = std::sin(arc.angle);
        }
        arcs.push_back(arc);
    }
}

glm::vec4 AnimationClip::Sample(const Channel& c, float t) {
    // Zero never passes as a hint, so this overload does a binary search whenever t lies between
    // the end keys.
    size_t hint = 0;
    return Sample(c, t, hint);
}

glm::vec4 AnimationClip::Sample(const Channel& c, float t, size_t& hint) {
    const auto& k = c.times;
    // Past these two returns t lies strictly between the end keys, so the search finds an index
    // from 1 to the last. They leave the hint untouched.
    if (t <= k.front()) return c.values.front();
    if (t >= k.back()) return c.values.back();
    // The first key after t; every key before it is at or before t.
    size_t hi = hint;
    // The hint is verified before use, so a stale one costs only a search. With times 0, 0.5, 1,
    // 1.5 and hint 1, t = 0.7 steps to key 2, while t = 1.2 falls back to the binary search and
    // gets 3.
    if (!(hi > 0 && hi < k.size() && k[hi - 1] <= t && t < k[hi])) {
        if (hi > 0 && hi + 1 < k.size() && k[hi] <= t && t < k[hi + 1])
            ++hi;
        else
            hi = size_t(std::upper_bound(k.begin(), k.end(), t) - k.begin());
    }
    hint = hi;
    size_t lo = hi - 1;
    if (c.interpolation == Interpolation::Step) return c.values[lo];
    // With keys at 0.5 and 1.0, t = 0.7 gives f = 0.4.
    float span = k[hi] - k[lo];
    float f = span > 0.0f ? (t - k[lo]) / span : 0.0f;
    if (c.path != Path::Rotation) return glm::mix(c.values[lo], c.values[hi], f);
    glm::quat a(c.values[lo].w, c.values[lo].x, c.values[lo].y, c.values[lo].z);
    glm::quat q;
    // One arc fewer than keys means the channel was prepared. Only the counts are compared, so
    // values edited afterwards need Prepare again; an unprepared channel takes the slerp branch.
    if (c.arcs.size() + 1 == c.values.size()) {
        const Channel::Arc& arc = c.arcs[lo];
        glm::quat z(arc.to.w, arc.to.x, arc.to.y, arc.to.z);
        // Halfway along an arc of angle 0.785 both ends weigh 0.383 / 0.707, about 0.541.
        if (arc.straight)
            q = glm::quat(glm::mix(a.w, z.w, f), glm::mix(a.x, z.x, f), glm::mix(a.y, z.y, f),
                          glm::mix(a.z, z.z, f));
        else
            q = (std::sin((1.0f - f) * arc.angle) * a + std::sin(f * arc.angle) * z) / arc.sinAngle;
    } else {
        glm::quat b(c.values[hi].w, c.values[hi].x, c.values[hi].y, c.values[hi].z);
        q = glm::slerp(a, b, f);
    }
    // A straight blend of two unit quaternions comes out slightly short, so the length is
    // restored.
    q = glm::normalize(q);
    return {q.x, q.y, q.z, q.w};
}

const AnimationClip* ClipFile::Find(const std::string& name) const {
    // The first match wins if names repeat. The returned pointer is owned by the clip list, so the
    // caller must keep the file or the clip alive.
    for (auto& c : clips)
        if (c->name == name) return c.get();
    return nullptr;
}

std::shared_ptr<const ClipFile> ClipFile::Load(const std::string& path) {
    // Held for the whole load, so threads asking for the same path at once read it only once;
    // loads of different paths also wait for each other.
    static std::mutex lock;
    // Weak pointers let a file's clips go with their last user; the next request then reads the
    // file again.
    static std::map<std::string, std::weak_ptr<const ClipFile>> cache;
    std::lock_guard guard(lock);
    std::string file = path + ".glb";
    if (auto hit = cache[path].lock()) return hit;
    auto located = Resources::Locate(path, ".glb");
    if (!located) throw LoadError(file, "", "", "there is no animation file at this path");
    std::string bytes = Resources::ReadBytes(*located, file);
    // The loader takes the length as an unsigned int, which would cut off a larger size.
    if (bytes.size() > 0xffffffffu) throw LoadError(file, "", "", "the file is too large");

    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(SkipImage, nullptr);
    loader.SetFsCallbacks({NoFile, SameName, NoRead, NoWrite, nullptr});
    tinygltf::Model m;
    std::string err, warn;
    if (!loader.LoadBinaryFromMemory(&m, &err, &warn,
                                     reinterpret_cast<const unsigned char*>(bytes.data()),
                                     unsigned(bytes.size())))
        throw LoadError(file, "", "", "not a readable glTF binary: " + (err.empty() ? warn : err));
    Reader r(m, file);
    auto out = std::make_shared<ClipFile>();
    for (const tinygltf::Animation& a : m.animations)
        out->clips.push_back(std::make_shared<AnimationClip>(r.Clip(a)));
    // Stored only after every animation has been read, so a load that throws leaves nothing
    // partial to be found later.
    cache[path] = out;
    return out;
}

}  // namespace engine
