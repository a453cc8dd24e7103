/*
 * Keeps the table of component types. Static initialisers run Register, which builds a
 * ComponentType and passes it to Add; lookups then go by data-file name or by C++ type, and
 * Component::type() and ComponentTypeNameOf rest on the latter.
 */
#include "engine/core/ComponentRegistry.h"

#include <cassert>
#include <map>

#include "engine/core/Transform.h"

namespace engine {
namespace {

struct Registry {
    std::map<std::string, std::unique_ptr<ComponentType>> byName;
    // Points at the objects that byName owns.
    std::map<std::type_index, const ComponentType*> byType;
};

Registry& registry() {
    // Built on the first call: registrations run during static initialisation, whose order across
    // source files is not fixed, so a plain global might not exist yet.
    static Registry r;
    return r;
}

}  // namespace

bool ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
    Registry& r = registry();
    assert(!r.byName.count(type->name) && "component type registered twice");
    const ComponentType* raw = type.get();
    r.byType.emplace(raw->type, raw);
    r.byName.emplace(raw->name, std::move(type));
    return true;
}

const ComponentType* ComponentRegistry::Find(const std::string& name) {
    auto& m = registry().byName;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) {
    auto& m = registry().byType;
    auto it = m.find(type);
    return it == m.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() {
    std::vector<const ComponentType*> out;
    for (auto& [name, t] : registry().byName)
        out.push_back(t.get());
    return out;
}

const ComponentType* Component::type() const {
    // typeid of a dereferenced polymorphic object gives its most derived class, so this works
    // through a base pointer.
    return ComponentRegistry::Find(typeid(*this));
}

const std::string& ComponentTypeNameOf(std::type_index type) {
    // Static because the function returns a reference, even for an unregistered type.
    static const std::string empty;
    const ComponentType* t = ComponentRegistry::Find(type);
    return t ? t->name : empty;
}

// The transform is part of every object; data files give its pose at the object itself.
RAILLEAP_COMPONENT(Transform);

}  // namespace engine
