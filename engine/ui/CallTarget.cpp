/*
 * Resolves a call named in data to a function and runs it on a component of the target object.
 * Register fills one map for the whole program; Invoke looks the name up there, then searches the
 * target for a component of the type stored with it.
 */
#include "engine/ui/CallTarget.h"

#include <map>

#include "engine/core/ComponentRegistry.h"

namespace engine {
namespace {

// Built on first use, because RAILLEAP_METHOD registers from static initialisers in other source
// files, whose order is not fixed.
std::map<std::string, MethodRegistry::Entry, std::less<>>& Methods() {
    static std::map<std::string, MethodRegistry::Entry, std::less<>> methods;
    return methods;
}

}  // namespace

void CallTarget::Describe(SchemaBuilder<CallTarget>& s) {
    s.Field<&CallTarget::target>("target");
    s.Field<&CallTarget::method>("method");
}

bool CallTarget::Invoke() const {
    GameObject* object = target.get();
    const MethodRegistry::Entry* entry = MethodRegistry::Find(method);
    if (!object || !entry) return false;
    for (const auto& c : object->components())
        if (const ComponentType* type = c->type(); type && type->name == entry->typeName) {
            entry->method(*c);
            return true;
        }
    return false;
}

bool MethodRegistry::Register(std::string typeName, std::string methodName, Method method) {
    std::string key = typeName + "." + methodName;
    // Registering a name again replaces its earlier entry.
    Methods()[key] = Entry{std::move(typeName), method};
    return true;
}

const MethodRegistry::Entry* MethodRegistry::Find(const std::string& qualifiedName) {
    auto it = Methods().find(qualifiedName);
    return it == Methods().end() ? nullptr : &it->second;
}

}  // namespace engine
