/*
 * Moves field values between JSON and raw memory, steered by a TypeDesc whose kind picks the case
 * and whose functions touch the memory. Read and Write recurse through lists and records; Read
 * extends the field path as it goes, so an Error names the exact spot. References are not resolved
 * here: Read passes the non-null ones to its sink, and Write asks its callback for their JSON.
 * Values are stored as they are met, so an Error midway leaves earlier ones changed.
 */
#include "engine/assets/FieldCodec.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/assets/FileNotFoundError.h"
#include "engine/assets/JsonDocument.h"

namespace engine {
namespace {

std::string Describe(const nlohmann::json& j) {
    return JsonDocument::Describe(j);
}

// Being noreturn lets callers carry on as if the check had passed, and lets the Enum case end
// without a return.
[[noreturn]] void Expected(const std::string& field, const std::string& what,
                           const nlohmann::json& got) {
    throw FieldCodec::Error(field, "expected " + what + ", got " + Describe(got));
}

// The range is checked while the value is still a double, since converting one beyond FLT_MAX to
// float is undefined; 1e39 is refused here.
float ReadFloat(const nlohmann::json& j, const std::string& field) {
    if (!j.is_number()) Expected(field, "a number", j);
    double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX)
        throw FieldCodec::Error(field, "number " + Describe(j) + " is out of range");
    return static_cast<float>(v);
}

glm::vec4 ReadVector(const nlohmann::json& j, const std::string& field, size_t minSize,
                     size_t maxSize, const std::string& what) {
    if (!j.is_array() || j.size() < minSize || j.size() > maxSize) Expected(field, what, j);
    // Components the list does not give keep these values, so a colour of three numbers gets alpha
    // 1. maxSize must not exceed 4, the size of the vector.
    glm::vec4 v(0.0f, 0.0f, 0.0f, 1.0f);
    for (size_t i = 0; i < j.size(); ++i)
        v[int(i)] = ReadFloat(j[i], field + "[" + std::to_string(i) + "]");
    return v;
}

// Color falls into the last case, so Write gives a colour four numbers even if it was read from
// three.
int VectorSize(FieldKind kind) {
    return kind == FieldKind::Vector2 ? 2 : kind == FieldKind::Vector3 ? 3 : 4;
}

}  // namespace

// Goes through the shortest float text because widening directly would expose rounding digits:
// 0.1f would be written as 0.10000000149011612 instead of 0.1.
nlohmann::json FieldCodec::Number(float value) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    *r.ptr = '\0';
    return std::strtod(buf, nullptr);
}

void FieldCodec::Read(const TypeDesc& t, const nlohmann::json& j, void* address,
                      const std::string& field, const RefSink& refs) {
    switch (t.kind) {
        case FieldKind::Int: {
            // A float with no fraction counts as whole, so 3.0 is accepted and 3.5 is not.
            bool integral = j.is_number_integer() ||
                            (j.is_number_float() && std::trunc(j.get<double>()) == j.get<double>());
            if (!integral) Expected(field, "a whole number", j);
            double v = j.get<double>();
            // The field's range is that of int although set takes an int64_t; a double holds both
            // limits exactly.
            if (v < INT_MIN || v > INT_MAX)
                throw Error(field, "number " + Describe(j) + " is out of range");
            t.set(address, static_cast<int64_t>(v));
            return;
        }
        case FieldKind::Float:
            t.set(address, static_cast<double>(ReadFloat(j, field)));
            return;
        case FieldKind::Bool:
            if (!j.is_boolean()) Expected(field, "true or false", j);
            t.set(address, j.get<bool>());
            return;
        case FieldKind::Text:
            if (!j.is_string()) Expected(field, "a text", j);
            t.set(address, j.get<std::string>());
            return;
        case FieldKind::Enum: {
            // Accepts a listed name or its integer value. The names passed over are collected for
            // the error, which is reached only after all of them failed to match.
            std::string names;
            for (auto& [name, value] : t.enumNames) {
                if ((j.is_string() && j.get<std::string>() == name) ||
                    (j.is_number_integer() && j.get<int64_t>() == value)) {
                    t.set(address, static_cast<int64_t>(value));
                    return;
                }
                names += (names.empty() ? "" : ", ") + name;
            }
            Expected(field, "one of " + names, j);
        }
        case FieldKind::Vector2:
        case FieldKind::Vector3:
        case FieldKind::Vector4: {
            size_t n = VectorSize(t.kind);
            t.set(address,
                  ReadVector(j, field, n, n, "a list of " + std::to_string(n) + " numbers"));
            return;
        }
        case FieldKind::Color:
            t.set(address, ReadVector(j, field, 3, 4, "a colour [r, g, b] or [r, g, b, a]"));
            return;
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            if (j.is_null()) {
                t.setRef(address, nullptr);
                return;
            }
            if (!j.is_string()) Expected(field, "an object path or null", j);
            // The target may not be built yet, so only the address and path are handed on; the
            // address must stay valid until the sink's owner resolves it.
            refs(t, address, j.get<std::string>(), field);
            return;
        case FieldKind::Resource: {
            if (!j.is_null() && !j.is_string()) Expected(field, "a resource path or null", j);
            std::string path = j.is_null() ? "" : j.get<std::string>();
            try {
                t.setPath(address, path);
            } catch (const FileNotFoundError&) {
                throw Error(field, "no " + t.typeName + " at resource path \"" + path + "\"");
            }
            return;
        }
        case FieldKind::List:
            if (!j.is_array()) Expected(field, "a list", j);
            // Sized once before any element is read, because the reference sink may keep element
            // addresses that a later resize could move.
            t.resize(address, j.size());
            for (size_t i = 0; i < j.size(); ++i)
                Read(*t.element, j[i], t.at(address, i), field + "[" + std::to_string(i) + "]",
                     refs);
            return;
        case FieldKind::Record:
            if (!j.is_object()) Expected(field, "an object of fields", j);
            // Goes by the keys in the file, so a field that is absent keeps the value it already
            // has.
            for (auto& [key, value] : j.items()) {
                const FieldDesc* f = t.record->Find(key);
                std::string sub = field + "." + key;
                if (!f) throw Error(sub, "unknown field");
                Read(*f->type, value, f->address(address), sub, refs);
            }
            return;
    }
}

nlohmann::json FieldCodec::Write(const TypeDesc& t, const void* address, const RefWriter& refs) {
    switch (t.kind) {
        case FieldKind::Int:
            return std::get<int64_t>(t.get(address));
        case FieldKind::Float:
            // The getter gives a double; narrowing it back to float lets Number find the shortest
            // text.
            return Number(static_cast<float>(std::get<double>(t.get(address))));
        case FieldKind::Bool:
            return std::get<bool>(t.get(address));
        case FieldKind::Text:
            return std::get<std::string>(t.get(address));
        case FieldKind::Enum: {
            int64_t v = std::get<int64_t>(t.get(address));
            for (auto& [name, value] : t.enumNames)
                if (value == v) return name;
            // A value without a name is written as its number.
            return v;
        }
        case FieldKind::Vector2:
        case FieldKind::Vector3:
        case FieldKind::Vector4:
        case FieldKind::Color: {
            glm::vec4 v = std::get<glm::vec4>(t.get(address));
            nlohmann::json out = nlohmann::json::array();
            for (int i = 0; i < VectorSize(t.kind); ++i)
                out.push_back(Number(v[i]));
            return out;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            return refs(t.getRef(address));
        case FieldKind::Resource: {
            std::string path = t.getPath(address);
            // An empty path becomes null, which Read turns back into an empty path.
            return path.empty() ? nlohmann::json() : nlohmann::json(path);
        }
        case FieldKind::List: {
            nlohmann::json out = nlohmann::json::array();
            // The accessor takes a non-const pointer; the elements are only read here.
            void* mutableAddress = const_cast<void*>(address);
            for (size_t i = 0; i < t.size(address); ++i)
                out.push_back(Write(*t.element, t.at(mutableAddress, i), refs));
            return out;
        }
        case FieldKind::Record: {
            nlohmann::json out = nlohmann::json::object();
            for (auto& f : t.record->fields)
                out[f.name] = Write(*f.type, f.address(const_cast<void*>(address)), refs);
            return out;
        }
    }
    return nullptr;
}

}  // namespace engine
