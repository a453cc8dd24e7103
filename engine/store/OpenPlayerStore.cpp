#include "engine/store/OpenPlayerStore.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/DirectoryLock.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"

namespace engine {
namespace {

// The store and the lock on its folder, which lasts as long as the store.
struct LockedStore {
    std::unique_ptr<DirectoryLock> lock;
    std::unique_ptr<SqliteStore> store;
};

// Plays on in memory from what the file holds, so that a run which cannot save still
// starts from the player's progress.
std::shared_ptr<KeyValueStore> InMemory(const std::string& file, const std::string& why) {
    auto memory = std::make_shared<MemoryStore>();
    std::error_code ec;
    std::string outcome = "; progress will not be saved";
    if (!file.empty() && std::filesystem::is_regular_file(file, ec)) {
        std::string error;
        outcome = SqliteStore::CopyEntries(file, *memory, error)
                      ? "; playing on from the saved progress, but progress will not be saved"
                      : "; the saved progress cannot be read either (" + error +
                            "); progress will not be saved";
    }
    Log::Error("store: " + why + outcome);
    memory->AddNotice(StoreNotice::CannotSave);
    return memory;
}

}  // namespace

std::shared_ptr<KeyValueStore> OpenPlayerStore(const std::string& dir) {
    std::string error = "no data directory (neither --data-dir nor HOME is set)";
    if (dir.empty() || !DataDirectory::Create(dir, error)) return InMemory("", error);
    const std::string file = (std::filesystem::path(dir) / kPlayerStoreFile).string();
    auto owner = std::make_shared<LockedStore>();
    owner->lock = DirectoryLock::Take(dir, error);
    if (!owner->lock) return InMemory(file, error);
    owner->store = SqliteStore::Open(file, error);
    if (!owner->store) return InMemory(file, error);
    SqliteStore* store = owner->store.get();
    return std::shared_ptr<KeyValueStore>(std::move(owner), store);
}

}  // namespace engine
