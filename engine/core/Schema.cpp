/*
 * Describes the basic field types so that generic code can read and write them through untyped
 * pointers. Each FieldTraits<T>::Desc pairs a kind and a name with a getter and a setter that
 * convert between T and FieldValue, and FieldKindName gives the words for a kind.
 */
#include "engine/core/Schema.h"

namespace engine {

const char* FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Int:
            return "integer";
        case FieldKind::Float:
            return "number";
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Text:
            return "text";
        case FieldKind::Enum:
            return "enum";
        case FieldKind::Vector2:
            return "vector2";
        case FieldKind::Vector3:
            return "vector3";
        case FieldKind::Vector4:
            return "vector4";
        case FieldKind::Color:
            return "colour";
        case FieldKind::ObjectRef:
            return "object reference";
        case FieldKind::ComponentRef:
            return "component reference";
        case FieldKind::Resource:
            return "resource";
        case FieldKind::List:
            return "list";
        case FieldKind::Record:
            return "record";
    }
    // Reached only when kind holds a value outside the cases above.
    return "?";
}

// GET is an expression over v, the field's current value, and SET one over x, the incoming
// FieldValue. The pointer must really point to a T, since the casts check nothing. The descriptor
// is a static built on the first call, so the returned reference stays valid.
#define RAILLEAP_SCALAR(T, KIND, NAME, GET, SET)                              \
    const TypeDesc& FieldTraits<T>::Desc() {                                  \
        static const TypeDesc d = detail::ScalarDesc<T>(                      \
            FieldKind::KIND, NAME,                                            \
            [](const void* p) -> FieldValue {                                 \
                const T& v = *static_cast<const T*>(p);                       \
                return GET;                                                   \
            },                                                                \
            [](void* p, const FieldValue& x) { *static_cast<T*>(p) = SET; }); \
        return d;                                                             \
    }

// Values travel in wider types: int as int64_t, float as double, vectors and colours as vec4. A
// vec2 of (3, 4) is read as (3, 4, 0, 0), and writing takes back x and y. The extra parentheses
// around Color{...} keep the preprocessor from splitting it at its commas.
RAILLEAP_SCALAR(int, Int, "int", static_cast<int64_t>(v), static_cast<int>(std::get<int64_t>(x)))
RAILLEAP_SCALAR(float, Float, "float", static_cast<double>(v),
                static_cast<float>(std::get<double>(x)))
RAILLEAP_SCALAR(bool, Bool, "bool", v, std::get<bool>(x))
RAILLEAP_SCALAR(std::string, Text, "text", v, std::get<std::string>(x))
RAILLEAP_SCALAR(glm::vec2, Vector2, "vector2", glm::vec4(v, 0, 0),
                glm::vec2(std::get<glm::vec4>(x)))
RAILLEAP_SCALAR(glm::vec3, Vector3, "vector3", glm::vec4(v, 0), glm::vec3(std::get<glm::vec4>(x)))
RAILLEAP_SCALAR(glm::vec4, Vector4, "vector4", v, std::get<glm::vec4>(x))
RAILLEAP_SCALAR(Color, Color, "colour", glm::vec4(v.r, v.g, v.b, v.a),
                (Color{std::get<glm::vec4>(x).x, std::get<glm::vec4>(x).y, std::get<glm::vec4>(x).z,
                       std::get<glm::vec4>(x).w}))

#undef RAILLEAP_SCALAR

}  // namespace engine
