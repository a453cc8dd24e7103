/*
 * Turns Clip descriptions into a binary glTF file that holds a joint hierarchy and animations but
 * no meshes. WriteClips makes one Builder, whose constructor lays down the joints as nodes; Add
 * then turns each clip into an animation, with its key data appended to one shared buffer through
 * Accessor. Clip::Keys is the front end that spaces the key times. The first malformed track stops
 * the run before anything is written to disk.
 */
#include "ClipWriter.h"

#include <tiny_gltf.h>

#include <cstring>
#include <map>

namespace {

// The figure's joints and their rest offsets from their parents, as the model places them.
struct Joint {
    const char* name;
    const char* parent;
    glm::vec3 at;
};
// Parents must stand before their children, because the Builder looks a parent up while adding the
// child. Root must stay first, as the scene names node 0 as its root.
const Joint kJoints[] = {
    {"Root", nullptr, {0.0f, 0.0f, 0.0f}},   {"Hips", "Root", {0.0f, 0.42f, 0.0f}},
    {"LegL", "Hips", {0.11f, -0.04f, 0.0f}}, {"LegR", "Hips", {-0.11f, -0.04f, 0.0f}},
    {"Spine", "Hips", {0.0f, 0.07f, 0.0f}},  {"Head", "Spine", {0.0f, 0.41f, 0.0f}},
    {"ArmL", "Spine", {0.31f, 0.34f, 0.0f}}, {"ArmR", "Spine", {-0.31f, 0.34f, 0.0f}},
};

class Builder {
  public:
    tinygltf::Model model;

    Builder() {
        model.asset.version = "2.0";
        model.asset.generator = "railleap animgen";
        model.buffers.emplace_back();
        std::map<std::string, int> index;
        for (const Joint& j : kJoints) {
            tinygltf::Node n;
            n.name = j.name;
            n.translation = {j.at.x, j.at.y, j.at.z};
            index[j.name] = int(model.nodes.size());
            model.nodes.push_back(n);
            // Children are linked by node index: Hips is 1 and Spine is 4, so 4 is added to the
            // children of node 1.
            if (j.parent) model.nodes[size_t(index[j.parent])].children.push_back(index[j.name]);
        }
        tinygltf::Scene scene;
        scene.nodes = {0};
        model.scenes.push_back(scene);
        model.defaultScene = 0;
    }

    // Returns -1 for an unknown name, which Add turns into an error.
    int Node(const std::string& name) const {
        for (size_t i = 0; i < model.nodes.size(); ++i)
            if (model.nodes[i].name == name) return int(i);
        return -1;
    }

    // Appends the floats to the shared buffer and describes them with a view and an accessor,
    // whose index it returns. The count is in elements, not floats: three rotation keys are 12
    // floats, 48 bytes and a count of 3.
    int Accessor(const std::vector<float>& data, int type, bool minMax) {
        auto& bytes = model.buffers[0].data;
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = bytes.size();
        view.byteLength = data.size() * sizeof(float);
        bytes.resize(bytes.size() + view.byteLength);
        std::memcpy(bytes.data() + view.byteOffset, data.data(), view.byteLength);
        model.bufferViews.push_back(view);
        tinygltf::Accessor a;
        a.bufferView = int(model.bufferViews.size() - 1);
        a.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
        a.type = type;
        a.count = data.size() / size_t(tinygltf::GetNumComponentsInType(uint32_t(type)));
        // Takes the first and last value as the range, which holds for ascending data alone. That
        // fits key times, for which glTF requires the range.
        if (minMax) {
            a.minValues = {data.front()};
            a.maxValues = {data.back()};
        }
        model.accessors.push_back(a);
        return int(model.accessors.size() - 1);
    }

    // On failure the key data of earlier tracks stays in the buffer without an animation, so the
    // Builder must be dropped, as WriteClips does.
    bool Add(const Clip& clip, std::string& error) {
        tinygltf::Animation anim;
        anim.name = clip.name;
        for (const Track& t : clip.tracks) {
            int node = Node(t.node);
            // A track made by Keys from an empty list of values has no times and is refused here.
            if (node < 0 || t.times.size() != t.values.size() || t.times.empty()) {
                error = clip.name + ": a track of \"" + t.node + "\" is malformed";
                return false;
            }
            std::vector<float> out;
            for (const glm::vec3& v : t.values) {
                if (t.path == Track::Rotation) {
                    glm::quat q = glm::quat(glm::radians(v));
                    // glTF stores a quaternion with w last, so the components are written by name
                    // and not copied from the memory of glm's type.
                    out.insert(out.end(), {q.x, q.y, q.z, q.w});
                } else {
                    out.insert(out.end(), {v.x, v.y, v.z});
                }
            }
            tinygltf::AnimationSampler s;
            s.input = Accessor(t.times, TINYGLTF_TYPE_SCALAR, true);
            s.output = Accessor(
                out, t.path == Track::Rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3, false);
            s.interpolation = t.step ? "STEP" : "LINEAR";
            anim.samplers.push_back(s);
            tinygltf::AnimationChannel c;
            c.sampler = int(anim.samplers.size() - 1);
            c.target_node = node;
            c.target_path = t.path == Track::Translation ? "translation"
                            : t.path == Track::Rotation  ? "rotation"
                                                         : "scale";
            anim.channels.push_back(c);
        }
        // glTF animations have no events of their own, so they travel as JSON in the animation's
        // extras.
        if (!clip.events.empty()) {
            tinygltf::Value::Array events;
            for (const Event& e : clip.events) {
                tinygltf::Value::Object o;
                o["time"] = tinygltf::Value(double(e.time));
                o["function"] = tinygltf::Value(e.function);
                o["intParameter"] = tinygltf::Value(e.intParameter);
                events.emplace_back(std::move(o));
            }
            tinygltf::Value::Object extras;
            extras["events"] = tinygltf::Value(std::move(events));
            anim.extras = tinygltf::Value(std::move(extras));
        }
        model.animations.push_back(std::move(anim));
        return true;
    }
};

}  // namespace

Track& Clip::Keys(const std::string& node, Track::Path path, float duration,
                  std::vector<glm::vec3> values, bool loop) {
    // The repeated first value makes the end of the clip equal its start, so it wraps without a
    // jump.
    if (loop && !values.empty()) values.push_back(values.front());
    Track t;
    t.node = node;
    t.path = path;
    size_t n = values.size();
    for (size_t i = 0; i < n; ++i)
        t.times.push_back(n == 1 ? 0.0f : duration * float(i) / float(n - 1));
    t.values = std::move(values);
    tracks.push_back(std::move(t));
    // The reference holds until another track is added, which may move the vector's elements.
    return tracks.back();
}

bool WriteClips(const std::string& file, const std::vector<Clip>& clips, std::string& error) {
    Builder b;
    for (const Clip& c : clips)
        if (!b.Add(c, error)) return false;
    // Rounds up to a multiple of four, the alignment of GLB chunks: 48 stays 48, 50 would become
    // 52.
    b.model.buffers[0].data.resize((b.model.buffers[0].data.size() + 3) & ~size_t(3));
    tinygltf::TinyGLTF writer;
    // The flags embed images and buffers, leave out pretty printing and choose the binary form, so
    // the result is one file.
    if (!writer.WriteGltfSceneToFile(&b.model, file, true, true, false, true)) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}
