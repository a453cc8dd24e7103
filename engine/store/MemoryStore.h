#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>

#include "engine/store/KeyValueStore.h"

namespace engine {

// A store that lives as long as the object: for tests, and for playing on when the data
// directory cannot be written. Its writes always succeed; an entry set aside is kept in
// the object, away from the readable ones.
class MemoryStore final : public KeyValueStore {
  public:
    bool Has(std::string_view key) const override;
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    std::string GetText(std::string_view key, std::string_view defaultValue = {}) const override;
    StoredType TypeOf(std::string_view key) const override;
    bool Write(std::span<const StoreWrite> changes) override;
    void SetAside(std::string_view key) override;

    // Entries set aside, with the key they were under.
    const std::multimap<std::string, StoreWrite::Value>& setAside() const { return _setAside; }

  private:
    std::map<std::string, StoreWrite::Value, std::less<>> _entries;
    std::multimap<std::string, StoreWrite::Value> _setAside;
};

}  // namespace engine
