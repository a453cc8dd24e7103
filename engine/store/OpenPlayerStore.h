#pragma once

#include <memory>
#include <string>

#include "engine/store/KeyValueStore.h"

namespace engine {

// The file of the player's store inside the data directory.
inline constexpr const char* kPlayerStoreFile = "prefs.sqlite";

// The store the game should use: the SQLite file in the data directory `dir` (as
// DataDirectory::Resolve gives it; empty when there is none), created as needed, with the
// folder locked for as long as the store lives (see DirectoryLock). When the folder or the
// file cannot be written, or another copy of the game holds the folder, says so in one line
// and returns an in-memory store holding what the file holds, so the game plays on from the
// saved progress and never writes over another copy's; the store then holds the notice
// CannotSave.
std::shared_ptr<KeyValueStore> OpenPlayerStore(const std::string& dir);

}  // namespace engine
