#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/Schema.h"

namespace engine {

// Converts schema field values to and from their JSON form. Shared by the template reader,
// the debug dump and materials, so every kind is written the way it is read. Included only by
// the loader's own files; its API is JSON by nature.
class FieldCodec {
  public:
    // A value that does not fit its field; field is the path inside the component
    // ("slots[2].weight").
    struct Error : std::runtime_error {
        Error(std::string f, const std::string& problem)
            : std::runtime_error(problem), field(std::move(f)) {}
        std::string field;
    };

    // Called for each reference field met while reading, for resolution once the whole file
    // is built: the field's type and address, the object path written in the file, and
    // the field path.
    using RefSink = std::function<void(const TypeDesc& type, void* address,
                                       const std::string& target, const std::string& field)>;
    // The JSON for the object a reference field names (a path string or null).
    using RefWriter = std::function<nlohmann::json(ObjectId target)>;

    // Reads j into the value at address. Resource fields are loaded at once (a missing one is
    // an Error; a malformed one throws its own LoadError).
    static void Read(const TypeDesc& type, const nlohmann::json& j, void* address,
                     const std::string& field, const RefSink& refs);
    static nlohmann::json Write(const TypeDesc& type, const void* address, const RefWriter& refs);

    // A float as the shortest decimal that reads back as the same float.
    static nlohmann::json Number(float value);
};

}  // namespace engine
