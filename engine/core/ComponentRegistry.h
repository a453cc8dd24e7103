#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Schema.h"

namespace engine {

// A registered component type: its name in data files, a factory and its schema.
struct ComponentType {
    std::string name;
    std::type_index type;
    std::unique_ptr<Component> (*create)();
    void* (*fields)(Component*);  // the address that the schema's field addresses start from
    Schema schema;
    unsigned tickPasses = kAllTickPasses;  // for behaviours: the passes that call it
};

class ComponentRegistry {
  public:
    // Registers T under name; T's schema comes from `static void Describe(SchemaBuilder<T>&)`
    // when T has one. Use RAILLEAP_COMPONENT(T) in T's source file.
    template <class T>
    static bool Register(std::string name) {
        auto t = std::make_unique<ComponentType>(
            ComponentType{std::move(name), std::type_index(typeid(T)),
                          []() -> std::unique_ptr<Component> { return std::make_unique<T>(); },
                          [](Component* c) -> void* { return static_cast<T*>(c); }, Schema{}});
        t->schema.typeName = t->name;
        if constexpr (std::is_base_of_v<Behaviour, T>) t->tickPasses = TickPassesOf<T>();
        if constexpr (requires(SchemaBuilder<T> & b) { T::Describe(b); }) {
            SchemaBuilder<T> b(t->schema);
            T::Describe(b);
        }
        return Add(std::move(t));
    }
    static const ComponentType* Find(const std::string& name);
    static const ComponentType* Find(std::type_index type);
    static std::vector<const ComponentType*> All();

  private:
    static bool Add(std::unique_ptr<ComponentType> type);
};

}  // namespace engine

// Registers a component type under its own name; place it in the type's .cpp file, inside
// the type's namespace.
#define RAILLEAP_COMPONENT(T)                                    \
    [[maybe_unused]] static const bool railleap_registered_##T = \
        ::engine::ComponentRegistry::Register<T>(#T)
