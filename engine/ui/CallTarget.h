#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"

namespace engine {

// A call bound in data: a method of a component on an object, as "Type.Method", e.g.
// {"target": "GameplayManager", "method": "GameplayManager.StartGame"}. The method must be
// registered (RAILLEAP_METHOD) by the component's type.
struct CallTarget {
    Ref<GameObject> target;
    std::string method;

    static void Describe(SchemaBuilder<CallTarget>& s);

    // Calls it. False, with nothing called, when the object is gone, the method is not
    // registered or the object has no component of the method's type.
    bool Invoke() const;
};

// The methods data may bind to, by "Type.Method".
class MethodRegistry {
  public:
    using Method = void (*)(Component&);
    // The component's type name finds the component on the target object.
    static bool Register(std::string typeName, std::string methodName, Method method);
    struct Entry {
        std::string typeName;
        Method method = nullptr;
    };
    // nullptr when no method has this name.
    static const Entry* Find(const std::string& qualifiedName);
};

}  // namespace engine

// Lets data bind to T::M (a method taking nothing); place it in T's source file, inside T's
// namespace, after RAILLEAP_COMPONENT(T).
#define RAILLEAP_METHOD(T, M)                                      \
    [[maybe_unused]] static const bool railleap_method_##T##_##M = \
        ::engine::MethodRegistry::Register(#T, #M,                 \
                                           [](::engine::Component& c) { static_cast<T&>(c).M(); })
