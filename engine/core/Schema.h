#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// What a serialised field holds. The schema drives loading, the debug dump and cloning.
enum class FieldKind {
    Int,
    Float,
    Bool,
    Text,
    Enum,
    Vector2,
    Vector3,
    Vector4,
    Color,
    ObjectRef,     // Ref<GameObject>
    ComponentRef,  // Ref<SomeComponent>
    Resource,      // a loaded asset, named by its resource path
    List,          // std::vector of any kind
    Record,        // a struct with a schema of its own
};

const char* FieldKindName(FieldKind kind);

struct Schema;

// A plain value read from or written to a scalar field.
using FieldValue = std::variant<int64_t, double, bool, std::string, glm::vec4>;

// Type-erased description of one member type; `value` points at the member itself.
struct TypeDesc {
    TypeDesc(FieldKind k, std::string name) : kind(k), typeName(std::move(name)) {}
    FieldKind kind;
    std::string typeName;  // "int", "float", a component type name, an asset kind...

    // Scalars (Int, Float, Bool, Text, Enum, Vector*, Color).
    FieldValue (*get)(const void* value) = nullptr;
    void (*set)(void* value, const FieldValue& v) = nullptr;
    std::vector<std::pair<std::string, int>> enumNames;  // Enum only

    // References: the object or component referred to, and setting from a candidate.
    ObjectId (*getRef)(const void* value) = nullptr;
    bool (*setRef)(void* value, Object* target) = nullptr;  // false when of the wrong type
    // For a component reference written as an object path: the component on that object.
    Object* (*pick)(GameObject& go) = nullptr;

    // Resources: the path of what is held ("" for none) and loading by path (throws the
    // loader's error when missing).
    std::string (*getPath)(const void* value) = nullptr;
    void (*setPath)(void* value, const std::string& path) = nullptr;

    // Lists.
    const TypeDesc* element = nullptr;
    size_t (*size)(const void* value) = nullptr;
    void (*resize)(void* value, size_t n) = nullptr;
    void* (*at)(void* value, size_t i) = nullptr;

    // Records.
    const Schema* record = nullptr;

    // Copies a value that holds no reference (any kind but references, and lists or records
    // without them). Cloning remaps references itself.
    void (*copy)(void* dst, const void* src) = nullptr;
    bool holdsRefs = false;
};

struct FieldDesc {
    std::string name;
    const TypeDesc* type;
    void* (*address)(void* owner);
};

struct Schema {
    std::string typeName;
    std::vector<FieldDesc> fields;
    const FieldDesc* Find(const std::string& name) const {
        for (auto& f : fields)
            if (f.name == name) return &f;
        return nullptr;
    }
};

// Describes a member type. Specialised below for the built-in kinds; other modules add
// their own (assets add resources). Enums need EnumNames<E>.
template <class T, class Enable = void>
struct FieldTraits;

template <class E>
struct EnumNames;  // static std::vector<std::pair<std::string,int>> Get();

namespace detail {
template <class T>
TypeDesc ScalarDesc(FieldKind kind, std::string name, FieldValue (*get)(const void*),
                    void (*set)(void*, const FieldValue&)) {
    TypeDesc d{kind, std::move(name)};
    d.get = get;
    d.set = set;
    d.copy = [](void* dst, const void* src) {
        *static_cast<T*>(dst) = *static_cast<const T*>(src);
    };
    return d;
}
}  // namespace detail

template <>
struct FieldTraits<int> {
    static const TypeDesc& Desc();
};
template <>
struct FieldTraits<float> {
    static const TypeDesc& Desc();
};
template <>
struct FieldTraits<bool> {
    static const TypeDesc& Desc();
};
template <>
struct FieldTraits<std::string> {
    static const TypeDesc& Desc();
};
template <>
struct FieldTraits<glm::vec2> {
    static const TypeDesc& Desc();
};
template <>
struct FieldTraits<glm::vec3> {
    static const TypeDesc& Desc();
};
template <>
struct FieldTraits<glm::vec4> {
    static const TypeDesc& Desc();
};
template <>
struct FieldTraits<Color> {
    static const TypeDesc& Desc();
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const TypeDesc& Desc() {
        static const TypeDesc d = [] {
            TypeDesc t = detail::ScalarDesc<E>(
                FieldKind::Enum, "enum",
                [](const void* v) -> FieldValue {
                    return static_cast<int64_t>(*static_cast<const E*>(v));
                },
                [](void* v, const FieldValue& x) {
                    *static_cast<E*>(v) = static_cast<E>(std::get<int64_t>(x));
                });
            t.enumNames = EnumNames<E>::Get();
            return t;
        }();
        return d;
    }
};

const std::string& ComponentTypeNameOf(std::type_index type);  // "" when unregistered

template <class T>
struct FieldTraits<Ref<T>> {
    static const TypeDesc& Desc() {
        static const TypeDesc d = [] {
            constexpr bool isObject = std::is_same_v<T, GameObject>;
            TypeDesc t{isObject ? FieldKind::ObjectRef : FieldKind::ComponentRef,
                       isObject ? "GameObject" : ""};
            t.getRef = [](const void* v) { return static_cast<const Ref<T>*>(v)->id(); };
            t.setRef = [](void* v, Object* target) {
                auto r = Ref<T>::From(target);
                *static_cast<Ref<T>*>(v) = r;
                return target == nullptr || static_cast<bool>(r);
            };
            t.pick = [](GameObject& go) -> Object* {
                if constexpr (isObject)
                    return &go;
                else
                    return go.GetComponent<T>();
            };
            t.copy = [](void* dst, const void* src) {
                *static_cast<Ref<T>*>(dst) = *static_cast<const Ref<T>*>(src);
            };
            t.holdsRefs = true;
            return t;
        }();
        return d;
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static const TypeDesc& Desc() {
        static const TypeDesc d = [] {
            TypeDesc t{FieldKind::List, "list"};
            t.element = &FieldTraits<T>::Desc();
            t.size = [](const void* v) { return static_cast<const std::vector<T>*>(v)->size(); };
            t.resize = [](void* v, size_t n) { static_cast<std::vector<T>*>(v)->resize(n); };
            t.at = [](void* v, size_t i) -> void* {
                return &(*static_cast<std::vector<T>*>(v))[i];
            };
            t.copy = [](void* dst, const void* src) {
                *static_cast<std::vector<T>*>(dst) = *static_cast<const std::vector<T>*>(src);
            };
            t.holdsRefs = t.element->holdsRefs;
            return t;
        }();
        return d;
    }
};

template <class Owner>
class SchemaBuilder;

// Records: any struct with `static void Describe(SchemaBuilder<T>&)` that is not a
// component.
template <class T>
concept DescribedRecord = requires(SchemaBuilder<T>& b) {
    T::Describe(b);
}
&&!std::is_base_of_v<Component, T>;

template <DescribedRecord T>
struct FieldTraits<T> {
    static const Schema& RecordSchema();
    static const TypeDesc& Desc() {
        static const TypeDesc d = [] {
            TypeDesc t{FieldKind::Record, ""};
            t.record = &RecordSchema();
            t.typeName = t.record->typeName;
            t.copy = [](void* dst, const void* src) {
                *static_cast<T*>(dst) = *static_cast<const T*>(src);
            };
            for (auto& f : t.record->fields)
                t.holdsRefs = t.holdsRefs || f.type->holdsRefs;
            return t;
        }();
        return d;
    }
};

template <class Owner>
class SchemaBuilder {
  public:
    explicit SchemaBuilder(Schema& schema) : _schema(schema) {}

    // s.Field<&LevelSettings::deathCount>("deathCount");
    template <auto Member>
    SchemaBuilder& Field(std::string name) {
        using M = MemberType<decltype(Member)>;
        _schema.fields.push_back(
            {std::move(name), &FieldTraits<M>::Desc(),
             [](void* owner) -> void* { return &(static_cast<Owner*>(owner)->*Member); }});
        return *this;
    }

  private:
    template <class P>
    struct MemberOf;
    template <class C, class M>
    struct MemberOf<M C::*> {
        using type = M;
    };
    template <class P>
    using MemberType = typename MemberOf<P>::type;
    Schema& _schema;
};

template <DescribedRecord T>
const Schema& FieldTraits<T>::RecordSchema() {
    static const Schema s = [] {
        Schema schema;
        schema.typeName = typeid(T).name();
        SchemaBuilder<T> b(schema);
        T::Describe(b);
        return schema;
    }();
    return s;
}

}  // namespace engine
