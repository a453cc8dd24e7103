#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

// An extra key that other modules let data files give on an object (the UI adds its
// rectangles this way). Register one from a static initialiser, before any file loads.
// The key's value is JSON of any form the extension chooses, so this header keeps
// nlohmann-json in its API; a module that registers one links nlohmann_json itself.
struct ObjectExtension {
    std::string key;
    // The registered component type the key stands for, if any: the dump writes it under the
    // key and leaves it out of "components".
    std::string component;
    // Reads the key's value into an object whose components are already built. Throws (any
    // std::exception, message saying what is wrong) on bad data; the loader adds the file,
    // object and key.
    std::function<void(GameObject& object, const nlohmann::json& value)> read;
    // The key's value for the dump; null leaves the key out.
    std::function<nlohmann::json(const GameObject& object)> write;

    static bool Register(ObjectExtension extension);
    static const ObjectExtension* Find(const std::string& key);
    static const std::vector<ObjectExtension>& All();
};

}  // namespace engine
