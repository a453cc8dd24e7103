/*
 * Turns a parsed JSON object into a Material: unknown keys are rejected first, then a non-empty
 * shader name is required, then the two tables of properties are read. One template reads both
 * tables, with the setter passed in as a member pointer. Errors from the codec carry a field and a
 * message but no file, so they are caught in one place and rethrown as LoadError with the file
 * added.
 */
#include "engine/assets/MaterialReader.h"

#include "engine/assets/FieldCodec.h"
#include "engine/assets/LoadError.h"

namespace engine {
namespace {

// Materials hold no references; any that turned up would be a bug in the codec.
const FieldCodec::RefSink noRefs = [](const TypeDesc&, void*, const std::string&,
                                      const std::string&) {};

template <class T>
void ReadTable(const nlohmann::json& doc, const char* key, const std::string& file, Material& m,
               void (Material::*set)(const std::string&, T)) {
    // Both tables are optional; a missing one leaves the material's map empty.
    if (!doc.contains(key)) return;
    const nlohmann::json& table = doc.at(key);
    if (!table.is_object()) throw LoadError(file, "", key, "expected an object of properties");
    for (auto& [name, value] : table.items()) {
        T v{};
        // The codec is given the dotted name, such as "colors._Color", so that an error can point
        // at the single property.
        FieldCodec::Read(FieldTraits<T>::Desc(), value, &v, std::string(key) + "." + name, noRefs);
        (m.*set)(name, v);
    }
}

}  // namespace

Material MaterialReader::Read(const nlohmann::json& doc, const std::string& file) {
    if (!doc.is_object()) throw LoadError(file, "", "", "a material must be a JSON object");
    Material m;
    try {
        for (auto& [key, value] : doc.items())
            if (key != "shader" && key != "colors" && key != "floats")
                throw FieldCodec::Error(key, "unknown key (expected shader, colors, floats)");
        auto shader = doc.find("shader");
        if (shader == doc.end() || !shader->is_string() || shader->get<std::string>().empty())
            throw FieldCodec::Error("shader", "expected the name of a shader");
        m.shader = shader->get<std::string>();
        ReadTable<Color>(doc, "colors", file, m, &Material::SetColor);
        ReadTable<float>(doc, "floats", file, m, &Material::SetFloat);
    } catch (const FieldCodec::Error& e) {
        throw LoadError(file, "", e.field, e.what());
    }
    return m;
}

}  // namespace engine
