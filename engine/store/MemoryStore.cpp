/*
 * Keeps entries in a map whose variant value carries the type, so reads test the variant and fall
 * back to the caller's default, while entries set aside move to a second map that the lookups
 * never consult.
 */
#include "engine/store/MemoryStore.h"

#include "engine/core/Log.h"

namespace engine {

bool MemoryStore::Has(std::string_view key) const {
    return _entries.find(key) != _entries.end();
}

int MemoryStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = _entries.find(key);
    if (it == _entries.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

std::string MemoryStore::GetText(std::string_view key, std::string_view defaultValue) const {
    auto it = _entries.find(key);
    if (it == _entries.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

StoredType MemoryStore::TypeOf(std::string_view key) const {
    auto it = _entries.find(key);
    if (it == _entries.end()) return StoredType::Absent;
    return std::holds_alternative<int>(it->second) ? StoredType::Int : StoredType::Text;
}

bool MemoryStore::Write(std::span<const StoreWrite> changes) {
    // Changes apply in order, so for one key 1 then 2 leaves 2, and 1 then a removal leaves
    // nothing.
    for (const StoreWrite& change : changes) {
        auto it = _entries.find(change.key);
        if (change.value)
            _entries.insert_or_assign(change.key, *change.value);
        else if (it != _entries.end())
            _entries.erase(it);
    }
    return true;
}

void MemoryStore::SetAside(std::string_view key) {
    auto it = _entries.find(key);
    if (it == _entries.end()) return;
    // Must come before the erase, which destroys what `it` points to; the multimap keeps earlier
    // values when the same key is set aside again.
    _setAside.emplace(it->first, std::move(it->second));
    _entries.erase(it);
    Log::Error("store: the entry \"" + std::string(key) +
               "\" was damaged; set it aside and went on from its default");
    AddNotice(StoreNotice::EntrySetAside);
}

}  // namespace engine
