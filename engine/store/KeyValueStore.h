#pragma once

#include <string>
#include <string_view>

namespace engine {

// Named entries of two types, 32-bit integers and texts, kept between runs. A key holds one
// entry at a time: setting it with the other type replaces the entry. An entry read as the
// other type than the one it holds reads as absent, so the caller gets its default.
// Setters return once the entry is written; backends that can fail say so themselves.
class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;

    // True when the key holds an entry of either type.
    virtual bool Has(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual std::string GetText(std::string_view key, std::string_view defaultValue = {}) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetText(std::string_view key, std::string_view value) = 0;
    // Removing a key that holds nothing is allowed.
    virtual void Delete(std::string_view key) = 0;
};

}  // namespace engine
