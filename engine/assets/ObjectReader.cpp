/*
 * Builds object trees from JSON in two phases. Builder::Build works depth first: it makes an
 * object, blank or cloned from a template, applies the simple keys, then the components, the
 * extensions and the children, and queues references to other objects instead of following them.
 * Builder::Resolve runs once after the last object is built, because a reference may point to an
 * object that comes later. The queue holds raw field addresses, so the components must stay in
 * place between the phases. When an error is thrown, unique_ptr ownership frees the trees built so
 * far.
 */
#include "engine/assets/ObjectReader.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/JsonDocument.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/ObjectExtension.h"
#include "engine/assets/ObjectPath.h"
#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Instantiate.h"

namespace engine {
namespace {

// A reference that has been read but not yet looked up: address is the field to fill and target
// the path as written in the file. The object path and field are kept because a failure shows up
// only after building, when the place in the JSON is no longer at hand.
struct PendingRef {
    const TypeDesc* type;
    void* address;
    std::string target;
    std::string objectPath;
    std::string field;
};

using NameCounts = std::unordered_map<std::string, int>;

// The objects being built, across files: a template that a resource field names is read while
// the object with that field is built, and counts as nested below it. So no more than
// kMaxDepth + 1 objects are ever being built at once, however the nesting is spread over
// templates, and the stack stays bounded.
int& objectsInProgress() {
    // One plain counter for the whole process, without a lock, so files must be read on one thread
    // at a time.
    static int n = 0;
    return n;
}

// Reads one file. The same instance has to build all the top-level objects, so that their
// references collect in one queue before Resolve is called.
class Builder {
  public:
    Builder(const std::string& file, bool asTemplate) : _file(file), _asTemplate(asTemplate) {}

    // Builds one object; sameNamed counts the siblings built before it by name, for naming it
    // in errors.
    std::unique_ptr<GameObject> Build(const nlohmann::json& j, const std::string& parentPath,
                                      const NameCounts& sameNamed) {
        if (!j.is_object())
            throw LoadError(_file, parentPath, "", "an object must be a JSON object");
        // Stays empty when the JSON gives no name, so that a template's own name is replaced only
        // by one that was really given.
        std::optional<std::string> givenName;
        if (auto name = j.find("name"); name != j.end()) {
            if (!name->is_string()) Fail(parentPath, "name", "expected a text", *name);
            givenName = name->get<std::string>();
            // The slash separates the segments of a path, so an object with one in its name could
            // not be referred to.
            if (givenName->find('/') != std::string::npos)
                throw LoadError(_file, parentPath, "name", "an object name cannot contain \"/\"");
        }
        // A provisional path for errors raised before the object exists. Without a given name it
        // assumes "GameObject", though a template may turn out to bring another.
        std::string path = (parentPath.empty() ? "" : parentPath + "/") +
                           SegmentFor(givenName.value_or("GameObject"), sameNamed);
        // Checked before this object is counted: the top object sees 0, one nested 128 levels down
        // sees 128 and still passes, and the next level throws.
        if (objectsInProgress() > ObjectReader::kMaxDepth)
            throw LoadError(_file, path, "",
                            "objects nest too deep (more than " +
                                std::to_string(ObjectReader::kMaxDepth) +
                                " levels, counting the templates on the way)");
        // The destructor lowers the count on every way out, exceptions included, so a failed load
        // does not use up depth for later ones.
        struct InProgress {
            InProgress() { ++objectsInProgress(); }
            ~InProgress() { --objectsInProgress(); }
        } inProgress;
        // Comes after the count went up, so that objects of a template loaded here count as nested
        // below this one, and before the other keys are applied, so that they override the
        // template's values.
        auto go = FromTemplate(j, path);
        if (givenName) go->name = *givenName;
        // Worked out again because the final name may have come from the template.
        path = (parentPath.empty() ? "" : parentPath + "/") + SegmentFor(go->name, sameNamed);

        // This loop also rejects misspelt keys, so a new key with its own step below has to be
        // added to the list of skipped ones.
        for (auto& [key, value] : j.items()) {
            if (key == "name" || key == "components" || key == "children" || key == "template")
                continue;
            if (key == "tag") {
                if (!value.is_string()) Fail(path, key, "expected a text", value);
                go->tag = value.get<std::string>();
            } else if (key == "active") {
                if (!value.is_boolean()) Fail(path, key, "expected true or false", value);
                go->SetActive(value.get<bool>());
            } else if (key == "transform") {
                // Extension keys are only recognised here; their values wait until the components
                // are there.
                ReadTransform(*go, value, path);
            } else if (!ObjectExtension::Find(key)) {
                throw LoadError(_file, path, key, "unknown key");
            }
        }
        if (auto components = j.find("components"); components != j.end())
            ReadComponents(*go, *components, path);
        // Extensions run in order of registration, whatever the order of their keys in the JSON.
        for (auto& extension : ObjectExtension::All()) {
            auto it = j.find(extension.key);
            if (it == j.end()) continue;
            try {
                extension.read(*go, *it);
            } catch (const std::exception& e) {
                throw LoadError(_file, path, extension.key, e.what());
            }
        }
        if (auto children = j.find("children"); children != j.end()) {
            if (!children->is_array())
                Fail(path, "children", "expected a list of objects", *children);
            NameCounts names;
            for (auto& c : *children) {
                auto child = Build(c, path, names);
                // Counts the name the child ended up with, which may come from a template. It has
                // to happen after Build, which wants only the earlier siblings, and before the
                // move, which empties child. A second "Person" is then reported as "Person[1]".
                ++names[child->name];
                go->AddChild(std::move(child));
            }
        }
        return go;
    }

    void Resolve(const std::vector<GameObject*>& tops) {
        // The trees no longer change at this point, so a single resolver with its name index can
        // serve the whole queue.
        ObjectPath::Resolver resolver(tops, _asTemplate);
        for (auto& r : _refs) {
            GameObject* go = resolver.Resolve(r.target);
            if (!go)
                throw LoadError(_file, r.objectPath, r.field,
                                "no object at path \"" + r.target + "\" in this file");
            Object* target = go;
            // A path names only an object; for a component field, the field's type picks the
            // component on that object. Finding none and having setRef refuse the target end in
            // the same error.
            if (r.type->kind == FieldKind::ComponentRef) target = r.type->pick(*go);
            if (!target || !r.type->setRef(r.address, target))
                throw LoadError(_file, r.objectPath, r.field,
                                "object \"" + r.target +
                                    "\" has no component of the type this field refers to");
        }
    }

  private:
    [[noreturn]] void Fail(const std::string& path, const std::string& field,
                           const std::string& expected, const nlohmann::json& got) {
        throw LoadError(_file, path, field, expected + ", got " + JsonDocument::Describe(got));
    }

    // A new object, or a copy of the template that the "template" key names, which the
    // file's other keys then change and add to.
    std::unique_ptr<GameObject> FromTemplate(const nlohmann::json& j, const std::string& at) {
        auto key = j.find("template");
        if (key == j.end()) return std::make_unique<GameObject>();
        if (!key->is_string()) Fail(at, "template", "expected a resource path", *key);
        auto original = Resources::LoadTemplate(key->get<std::string>());
        if (!original)
            throw LoadError(_file, at, "template",
                            "no template at resource path \"" + key->get<std::string>() + "\"");
        // Working on a copy keeps this file's changes out of the template itself.
        return CloneDetached(*original);
    }

    static std::string SegmentFor(const std::string& name, const NameCounts& before) {
        auto it = before.find(name);
        return ObjectPath::Segment(name, it == before.end() ? 0 : it->second);
    }

    void ReadTransform(GameObject& go, const nlohmann::json& j, const std::string& path) {
        if (!j.is_object()) Fail(path, "transform", "expected an object", j);
        Transform& t = go.transform();
        const TypeDesc& vec3 = FieldTraits<glm::vec3>::Desc();
        // Only the keys that are present are applied, so position, rotation or scale left out keep
        // the value from the template or the default.
        for (auto& [key, value] : j.items()) {
            std::string field = "transform." + key;
            try {
                if (key == "position") {
                    // The last argument would receive references; a vector holds none, so it can
                    // be empty.
                    FieldCodec::Read(vec3, value, &t.localPosition, field, {});
                } else if (key == "rotation") {
                    // The file gives Euler angles but the transform stores a quaternion, so the
                    // value goes through a local first.
                    glm::vec3 euler;
                    FieldCodec::Read(vec3, value, &euler, field, {});
                    t.localRotation = Transform::FromEuler(euler);
                } else if (key == "scale") {
                    FieldCodec::Read(vec3, value, &t.localScale, field, {});
                } else {
                    throw FieldCodec::Error(field,
                                            "unknown key (expected position, rotation, scale)");
                }
            } catch (const FieldCodec::Error& e) {
                throw LoadError(_file, path, e.field, e.what());
            }
        }
    }

    void ReadComponents(GameObject& go, const nlohmann::json& list, const std::string& path) {
        if (!list.is_array()) Fail(path, "components", "expected a list of components", list);
        for (size_t i = 0; i < list.size(); ++i) {
            const nlohmann::json& c = list[i];
            // Errors about the entry itself use its position, such as "components[2].type",
            // because its type name is not known yet. Errors about its fields use the type name
            // instead.
            std::string at = "components[" + std::to_string(i) + "]";
            if (!c.is_object()) Fail(path, at, "expected a component object", c);
            auto typeName = c.find("type");
            if (typeName == c.end() || !typeName->is_string())
                throw LoadError(_file, path, at + ".type", "expected the component's type name");
            std::string name = typeName->get<std::string>();
            const ComponentType* type = ComponentRegistry::Find(name);
            // Tested before the check for an unknown type, so the designer gets this more helpful
            // message whether or not the name is registered.
            if (name == "Transform")
                throw LoadError(_file, path, at + ".type",
                                "the transform is given by the object's \"transform\" key");
            if (!type)
                throw LoadError(_file, path, at + ".type",
                                "unknown component type \"" + name + "\"");
            Component* component = go.AddComponent(type->create());
            // The schema's field addresses are worked out from this base, not from the component
            // pointer.
            void* base = type->fields(component);
            for (auto& [key, value] : c.items()) {
                if (key == "type") continue;
                std::string field = name + "." + key;
                // Belongs to Behaviour, not to the type's schema, and is handled first, so a
                // schema field called "enabled" would not be reached.
                if (key == "enabled") {
                    auto* b = dynamic_cast<Behaviour*>(component);
                    if (!b) throw LoadError(_file, path, field, "only behaviours can be disabled");
                    if (!value.is_boolean()) Fail(path, field, "expected true or false", value);
                    b->SetEnabled(value.get<bool>());
                    continue;
                }
                const FieldDesc* f = type->schema.Find(key);
                if (!f) throw LoadError(_file, path, field, "unknown field");
                try {
                    FieldCodec::Read(*f->type, value, f->address(base), field,
                                     [&](const TypeDesc& t, void* address,
                                         const std::string& target, const std::string& fieldPath) {
                                         // Only recorded, since the target may be a child or a
                                         // later sibling that is not built yet. The strings are
                                         // copied, but the type descriptor and the address are raw
                                         // pointers that must stay valid until Resolve.
                                         _refs.push_back({&t, address, target, path, fieldPath});
                                     });
                } catch (const FieldCodec::Error& e) {
                    throw LoadError(_file, path, e.field, e.what());
                }
            }
        }
    }

    // Held by reference, so the caller's string must outlive the Builder.
    const std::string& _file;
    bool _asTemplate;
    std::vector<PendingRef> _refs;
};

}  // namespace

std::unique_ptr<GameObject> ObjectReader::ReadTemplate(const nlohmann::json& doc,
                                                       const std::string& file) {
    Builder b(file, true);
    auto root = b.Build(doc, "", {});
    // The root is the only top, so a reference in a template can reach objects of its own tree and
    // nothing else.
    b.Resolve({root.get()});
    return root;
}

std::vector<std::unique_ptr<GameObject>> ObjectReader::ReadScene(const nlohmann::json& doc,
                                                                 const std::string& file) {
    if (!doc.is_object()) throw LoadError(file, "", "", "a scene must be a JSON object");
    for (auto& [key, value] : doc.items())
        if (key != "roots") throw LoadError(file, "", key, "unknown key (a scene has \"roots\")");
    const nlohmann::json& list = doc.at("roots");
    if (!list.is_array()) throw LoadError(file, "", "roots", "expected a list of objects");
    Builder b(file, false);
    std::vector<std::unique_ptr<GameObject>> roots;
    NameCounts names;
    for (auto& j : list) {
        // Growing the vector moves the pointers, not the objects they own, so field addresses
        // already queued stay valid.
        roots.push_back(b.Build(j, "", names));
        ++names[roots.back()->name];
    }
    std::vector<GameObject*> tops;
    for (auto& r : roots)
        tops.push_back(r.get());
    // Waits for all the roots, because an object under the first may refer to one under the last.
    b.Resolve(tops);
    return roots;
}

}  // namespace engine
