#pragma once

#include <memory>
#include <string>

#include "engine/store/KeyValueStore.h"

namespace engine {

// The player's store on disk: one SQLite file in WAL mode. Every write is one committed
// transaction, so its changes survive the game being killed the moment the call returns,
// all together (a power cut may still take back the last few commits). A write only appends to
// the log; a thread of the store's own folds the log into the file (a checkpoint, with its
// disk syncs), so no write waits for one. Closing the store folds in the rest and leaves
// one whole file.
//
// A file that is not a SQLite database, or fails its integrity check, is moved aside to
// "<path>.corrupt-<UTC time>" (never deleted) at open, and a fresh store starts, with a
// one-line message. A write that fails (disk full) keeps its changes in memory for the rest
// of the run, is reported once in the log (each failure adds a notice), and is written again
// in the same transaction as the next write. An entry set aside goes to the table
// "set_aside" with the time it was found.
class SqliteStore final : public KeyValueStore {
  public:
    // Returns nullptr, with a one-line reason in `error`, when the file cannot be opened or
    // created at all (an unwritable folder, a read-only file, another process holding it).
    static std::unique_ptr<SqliteStore> Open(const std::string& path, std::string& error);
    ~SqliteStore() override;
    // Copies every entry of the store file at `path` that the store would read into `into`,
    // reading the file only, even in a folder that cannot be written. False, with a
    // one-line reason in `error`, when it cannot be read; nothing is copied then.
    static bool CopyEntries(const std::string& path, KeyValueStore& into, std::string& error);

    bool Has(std::string_view key) const override;
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    std::string GetText(std::string_view key, std::string_view defaultValue = {}) const override;
    StoredType TypeOf(std::string_view key) const override;
    bool Write(std::span<const StoreWrite> changes) override;
    void SetAside(std::string_view key) override;

    const std::string& path() const;
    // Entries whose write failed, kept in memory until a later write takes them to disk.
    size_t unsavedCount() const;

  private:
    struct Impl;
    explicit SqliteStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
