/*
 * Dumps object trees as JSON, using the keys that the object reader accepts. Write handles one
 * object and recurses into its children; for component fields it gives the codec a callback that
 * turns object ids into paths. One Writer, and so one Namer, serves a whole dump, which lets
 * references cross between roots and numbers each set of siblings once. Objects that came from a
 * template are written out in full, without a "template" key.
 */
#include "engine/assets/ObjectWriter.h"

#include <cmath>
#include <stdexcept>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/JsonDocument.h"
#include "engine/assets/ObjectExtension.h"
#include "engine/assets/ObjectPath.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {
namespace {

// Euler angles come back from a quaternion with float noise; four decimals keep a dump of a
// dump identical and lose nothing a designer can see.
nlohmann::json Angles(glm::vec3 degrees) {
    nlohmann::json out = nlohmann::json::array();
    for (int i = 0; i < 3; ++i) {
        // For example, 89.99996 becomes 90.
        float a = std::round(degrees[i] * 1e4f) / 1e4f;
        // Rounding can lift an angle just below a full turn, such as 359.99998, to 360, which is
        // the same direction as 0.
        if (a >= 360.0f || a == 0.0f) a = 0.0f;  // also turns -0 into 0
        out.push_back(FieldCodec::Number(a));
    }
    return out;
}

class Writer {
  public:
    Writer(std::vector<const GameObject*> tops, bool asTemplate)
        : _namer(std::move(tops), asTemplate) {}

    nlohmann::ordered_json Write(const GameObject& go) {
        // The ordered variant keeps keys as inserted, so the name comes first instead of the keys
        // being sorted alphabetically.
        nlohmann::ordered_json j;
        j["name"] = go.name;
        j["tag"] = go.tag;
        j["active"] = go.activeSelf();
        const Transform& t = go.transform();
        const TypeDesc& vec3 = FieldTraits<glm::vec3>::Desc();
        nlohmann::ordered_json transform;
        transform["position"] = FieldCodec::Write(vec3, &t.localPosition, {});
        transform["rotation"] = Angles(Transform::ToEuler(t.localRotation));
        transform["scale"] = FieldCodec::Write(vec3, &t.localScale, {});
        j["transform"] = transform;
        nlohmann::ordered_json components = nlohmann::ordered_json::array();
        // Starts at 1 to pass over the transform, which has its own key above and which the reader
        // refuses in "components".
        for (size_t i = 1; i < go.components().size(); ++i)
            if (!WrittenByExtension(*go.components()[i]))
                components.push_back(WriteComponent(go, *go.components()[i]));
        if (!components.empty()) j["components"] = components;
        for (auto& extension : ObjectExtension::All()) {
            nlohmann::json value = extension.write(go);
            if (!value.is_null()) j[extension.key] = value;
        }
        if (!go.children().empty()) {
            nlohmann::ordered_json children = nlohmann::ordered_json::array();
            for (auto& c : go.children())
                children.push_back(Write(*c));
            j["children"] = children;
        }
        return j;
    }

  private:
    static bool WrittenByExtension(const Component& c) {
        const ComponentType* type = c.type();
        // A component without a registered type matches no extension, so it goes on to
        // WriteComponent, which throws.
        for (auto& extension : ObjectExtension::All())
            if (type && !extension.component.empty() && extension.component == type->name)
                return true;
        return false;
    }

    nlohmann::ordered_json WriteComponent(const GameObject& go, const Component& c) {
        const ComponentType* type = c.type();
        // Without a type there is neither a name nor a schema to write, so the dump stops instead
        // of quietly losing the component.
        if (!type)
            throw std::logic_error("cannot write " + go.path() +
                                   ": one of its components has no registered type");
        nlohmann::ordered_json j;
        j["type"] = type->name;
        // Only false is written; when the key is missing, the reader leaves the behaviour as it
        // was created.
        if (auto* b = dynamic_cast<const Behaviour*>(&c); b && !b->enabled()) j["enabled"] = false;
        // The cast is needed because fields takes a non-const pointer; the values are only read
        // here.
        void* base = type->fields(const_cast<Component*>(&c));
        auto refs = [this](ObjectId id) { return RefPath(id); };
        for (auto& f : type->schema.fields)
            j[f.name] = FieldCodec::Write(*f.type, f.address(base), refs);
        return j;
    }

    nlohmann::json RefPath(ObjectId id) {
        Object* target = Object::Resolve(id);
        const GameObject* go = dynamic_cast<const GameObject*>(target);
        // A component is written as the path of the object that owns it; on reading, the field's
        // type picks the component again.
        if (auto* c = dynamic_cast<const Component*>(target)) go = &c->gameObject();
        if (!go) return nullptr;
        std::string path = _namer.Of(*go);
        // A target outside the dumped trees has an empty path and is written as null, like an id
        // that resolves to nothing.
        return path.empty() ? nlohmann::json() : nlohmann::json(path);
    }

    ObjectPath::Namer _namer;
};

}  // namespace

std::string ObjectWriter::WriteTemplate(const GameObject& root) {
    return JsonDocument::Write(Writer({&root}, true).Write(root));
}

std::string ObjectWriter::WriteScene(const std::vector<const GameObject*>& roots) {
    // The Writer gets all the roots before the first is written, so that an early root can refer
    // to objects under a later one.
    Writer w(roots, false);
    nlohmann::ordered_json scene;
    scene["roots"] = nlohmann::ordered_json::array();
    for (auto* r : roots)
        scene["roots"].push_back(w.Write(*r));
    return JsonDocument::Write(scene);
}

}  // namespace engine
