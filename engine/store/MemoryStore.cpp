/*
 * Keeps entries in one ordered map of int-or-text values, where the last setter called decides a
 * key's type.
 */
#include "engine/store/MemoryStore.h"

namespace engine {

bool MemoryStore::Has(std::string_view key) const {
    // The map's transparent comparator lets a view be looked up without building a string.
    return _entries.find(key) != _entries.end();
}

int MemoryStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = _entries.find(key);
    if (it == _entries.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    // Null when the key holds text: after SetText("a", "5"), GetInt("a", 7) gives 7.
    return value ? *value : defaultValue;
}

std::string MemoryStore::GetText(std::string_view key, std::string_view defaultValue) const {
    auto it = _entries.find(key);
    if (it == _entries.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

void MemoryStore::SetInt(std::string_view key, int value) {
    // Replaces the whole variant, so an earlier text goes too.
    _entries.insert_or_assign(std::string(key), value);
}

void MemoryStore::SetText(std::string_view key, std::string_view value) {
    _entries.insert_or_assign(std::string(key), std::string(value));
}

void MemoryStore::Delete(std::string_view key) {
    auto it = _entries.find(key);
    // Erasing end() is undefined, hence the check.
    if (it != _entries.end()) _entries.erase(it);
}

}  // namespace engine
