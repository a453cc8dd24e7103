#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>

#include "engine/store/KeyValueStore.h"

namespace engine {

// A store that lives as long as the object: for tests, and for playing on when the data
// directory cannot be written.
class MemoryStore final : public KeyValueStore {
  public:
    bool Has(std::string_view key) const override;
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    std::string GetText(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetInt(std::string_view key, int value) override;
    void SetText(std::string_view key, std::string_view value) override;
    void Delete(std::string_view key) override;

  private:
    std::map<std::string, std::variant<int, std::string>, std::less<>> _entries;
};

}  // namespace engine
