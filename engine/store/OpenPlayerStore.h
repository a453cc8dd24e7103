#pragma once

#include <memory>
#include <string>

#include "engine/store/KeyValueStore.h"

namespace engine {

// The file of the player's store inside the data directory.
inline constexpr const char* kPlayerStoreFile = "prefs.sqlite";

// The store the game should use: the SQLite file in the data directory `dir` (as
// DataDirectory::Resolve gives it; empty when there is none), created as needed. When the
// folder or the file cannot be written, says in one line that progress will not be saved
// and returns an in-memory store, so the game plays on.
std::shared_ptr<KeyValueStore> OpenPlayerStore(const std::string& dir);

}  // namespace engine
