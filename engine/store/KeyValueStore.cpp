/*
 * Builds single-entry sets and removals as one-change batches for the backend's Write, and holds
 * the notices until a caller takes them.
 */
#include "engine/store/KeyValueStore.h"

#include <algorithm>
#include <utility>

namespace engine {

bool KeyValueStore::SetInt(std::string_view key, int value) {
    const StoreWrite change{std::string(key), StoreWrite::Value(value)};
    return Write({&change, 1});
}

bool KeyValueStore::SetText(std::string_view key, std::string_view value) {
    const StoreWrite change{std::string(key), StoreWrite::Value(std::string(value))};
    return Write({&change, 1});
}

bool KeyValueStore::Delete(std::string_view key) {
    const StoreWrite change{std::string(key), std::nullopt};
    return Write({&change, 1});
}

std::vector<StoreNotice> KeyValueStore::TakeNotices() {
    // The exchange leaves the list empty, so a kind of notice already taken can be added and
    // reported again.
    return std::exchange(_notices, {});
}

void KeyValueStore::AddNotice(StoreNotice notice) {
    if (std::find(_notices.begin(), _notices.end(), notice) == _notices.end())
        _notices.push_back(notice);
}

}  // namespace engine
