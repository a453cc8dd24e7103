#include "engine/store/OpenPlayerStore.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"

namespace engine {

std::shared_ptr<KeyValueStore> OpenPlayerStore(const std::string& dir) {
    std::string error = "no data directory (neither --data-dir nor HOME is set)";
    if (!dir.empty() && DataDirectory::Create(dir, error)) {
        std::string file = (std::filesystem::path(dir) / kPlayerStoreFile).string();
        if (auto store = SqliteStore::Open(file, error)) return store;
    }
    Log::Error("store: " + error + "; progress will not be saved");
    return std::make_shared<MemoryStore>();
}

}  // namespace engine
