#include "engine/store/SqliteStore.h"

#include <sqlite3.h>

#include <cassert>
#include <cctype>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SpinningSqliteMutex.h"
#include "engine/store/WalCheckpointer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

enum class Outcome { Ok, Damaged, Failed };

// Messages are one line; SQLite's integrity report is not.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

std::string Describe(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    int system = db ? sqlite3_system_errno(db) : 0;
    if (system != 0 && (rc & 0xff) != SQLITE_CORRUPT && (rc & 0xff) != SQLITE_NOTADB)
        text += std::string(": ") + std::strerror(system);
    return OneLine(text);
}

// Only a file that SQLite itself calls damaged is moved aside; a busy or unreadable one is
// left alone, since it may be perfectly good.
Outcome Classify(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Outcome::Damaged
                                                                 : Outcome::Failed;
}

// Runs a statement and keeps the first column of its first row.
int QueryText(sqlite3* db, const char* sql, std::string& first) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        first = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// Moves the file and its log aside under one new name, so the pair still opens together.
// Returns the new name, or "" with the reason in `error`.
std::string MoveAside(const std::string& path, std::string& error) {
    const std::string base = path + ".corrupt-" + UtcStamp();
    std::string target = base;
    for (int n = 2; Exists(target) || Exists(target + "-wal"); ++n)
        target = base + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        return "";
    }
    // A log left behind would be replayed into the fresh file.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (!Exists(path + suffix)) continue;
        fs::rename(path + suffix, target + suffix, ec);
        if (ec) {
            error = std::string("cannot move its ") + (suffix + 1) + " file: " + ec.message();
            return "";
        }
    }
    return target;
}

// The file as a URI, so that a name with "?", "#" or "%" reaches SQLite as it is.
std::string FileUri(const std::string& path) {
    static const char* const hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

// Copies the entries of the file that the store would read into `into`; returns
// SQLITE_DONE, or the failure with its reason in `error`.
int CopyRows(const std::string& name, int flags, KeyValueStore& into, std::string& error) {
    sqlite3* db = nullptr;
    sqlite3_stmt* rows = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (rc == SQLITE_OK) sqlite3_extended_result_codes(db, 1);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db, "SELECT key, value FROM entries", -1, &rows, nullptr);
    std::vector<StoreWrite> copied;
    while (rc == SQLITE_OK && (rc = sqlite3_step(rows)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
        if (!key) continue;
        StoreWrite entry;
        entry.key.assign(key, static_cast<size_t>(sqlite3_column_bytes(rows, 0)));
        // What the store itself would read; anything else reads as absent there too.
        if (sqlite3_column_type(rows, 1) == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(rows, 1);
            if (v < INT_MIN || v > INT_MAX) continue;
            entry.value.emplace(std::in_place_type<int>, static_cast<int>(v));
        } else if (sqlite3_column_type(rows, 1) == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
            entry.value.emplace(std::in_place_type<std::string>, text,
                                static_cast<size_t>(sqlite3_column_bytes(rows, 1)));
        } else {
            continue;
        }
        copied.push_back(std::move(entry));
    }
    if (rc != SQLITE_DONE) error = Describe(db, rc);
    sqlite3_finalize(rows);
    sqlite3_close(db);
    // All or nothing: a file read halfway is not the player's progress.
    if (rc == SQLITE_DONE) into.Write(copied);
    return rc;
}

}  // namespace

struct SqliteStore::Impl {
    using Value = StoreWrite::Value;
    // An entry as a read finds it; Other is anything no caller writes.
    struct Found {
        StoredType type = StoredType::Absent;
        int number = 0;
        std::string text;
    };

    std::string path;
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    // Writes that failed, the newest per key (none: a removal); reads look here first.
    std::map<std::string, std::optional<Value>, std::less<>> unsaved;
    bool writeFailureReported = false;
    bool readFailureReported = false;
    std::string lastError;  // why the last write failed
    WalCheckpointer checkpointer;

    ~Impl() { Close(); }

    void Close() {
        // The store's own connection, closed last, folds what is left of the log into the
        // file and removes the log, so a closed store is one whole file.
        checkpointer.Stop();
        for (sqlite3_stmt** s : {&get, &set, &del, &begin, &commit, &rollback}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        sqlite3_close(db);
        db = nullptr;
    }

    Outcome Connect(std::string& reason) {
        int rc =
            sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, reason);
        sqlite3_extended_result_codes(db, 1);
        // Until the file has passed its checks, closing must not fold the log into it or
        // delete the log: a damaged file is moved aside together with its log.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // Another copy of the game may hold the write lock for a moment.
        sqlite3_busy_timeout(db, 250);
        if (sqlite3_db_readonly(db, "main") == 1) {
            reason = "the file is read-only";
            return Outcome::Failed;
        }
        // The checks only read, so a file that fails them is moved aside as it was found.
        std::string check;
        rc = QueryText(db, "PRAGMA integrity_check", check);
        if (rc != SQLITE_OK) return Fail(rc, reason);
        if (check != "ok") {
            reason = OneLine("integrity check: " + check);
            return Outcome::Damaged;
        }
        std::string tables;
        rc = QueryText(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table'", tables);
        if (rc != SQLITE_OK) return Fail(rc, reason);
        if (tables != "0") {
            sqlite3_stmt* probe = nullptr;
            rc = sqlite3_prepare_v2(db, "SELECT key, value FROM entries", -1, &probe, nullptr);
            // A database of some other program under our name: keep it, but not here.
            if ((rc & 0xff) == SQLITE_ERROR)
                reason = "not a store of this game: " + Describe(db, rc);
            sqlite3_finalize(probe);
            if ((rc & 0xff) == SQLITE_ERROR) return Outcome::Damaged;
            if (rc != SQLITE_OK) return Fail(rc, reason);
        }
        std::string mode;
        rc = QueryText(db, "PRAGMA journal_mode=WAL", mode);
        if (rc != SQLITE_OK) return Fail(rc, reason);
        if (mode != "wal") {
            reason = "cannot keep a write-ahead log (journal mode " + mode + ")";
            return Outcome::Failed;
        }
        // With WAL, NORMAL keeps every commit across a crash of the game; only a power cut
        // may lose the last ones. FULL would add a disk sync to every coin.
        rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, reason);
        rc = sqlite3_exec(db,
                          "CREATE TABLE IF NOT EXISTS entries("
                          "key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, reason);
        const std::pair<sqlite3_stmt**, const char*> statements[] = {
            {&get, "SELECT value FROM entries WHERE key = ?1"},
            {&set,
             "INSERT INTO entries(key, value) VALUES(?1, ?2) "
             "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
            {&del, "DELETE FROM entries WHERE key = ?1"},
            // Immediate: the write lock is taken (or waited for) before the first change.
            {&begin, "BEGIN IMMEDIATE"},
            {&commit, "COMMIT"},
            {&rollback, "ROLLBACK"},
        };
        for (auto [stmt, sql] : statements) {
            rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
            if (rc != SQLITE_OK) return Fail(rc, reason);
        }
        // Writes never checkpoint themselves: the checkpointer does it off the frame.
        rc = sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, reason);
        if (!checkpointer.Start(path, reason)) return Outcome::Failed;
        sqlite3_wal_hook(
            db,
            [](void* self, sqlite3*, const char*, int pages) {
                static_cast<WalCheckpointer*>(self)->Committed(pages);
                return SQLITE_OK;
            },
            &checkpointer);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return Outcome::Ok;
    }

    Outcome Fail(int rc, std::string& reason) {
        reason = Describe(db, rc);
        return Classify(rc);
    }

    static int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
        // An empty view may carry a null pointer, which SQLite would bind as NULL.
        return sqlite3_bind_text64(stmt, index, text.data() ? text.data() : "", text.size(),
                                   SQLITE_STATIC, SQLITE_UTF8);
    }

    static void Release(sqlite3_stmt* stmt) {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }

    // Reads the key's entry; a failed read is reported once and reads as absent.
    Found Lookup(std::string_view key) {
        Found found;
        if (auto it = unsaved.find(key); it != unsaved.end()) {
            if (const std::optional<Value>& v = it->second) {
                if (const int* number = std::get_if<int>(&*v))
                    found = {StoredType::Int, *number, {}};
                else
                    found = {StoredType::Text, 0, std::get<std::string>(*v)};
            }
            return found;
        }
        int rc = BindText(get, 1, key);
        if (rc == SQLITE_OK) rc = sqlite3_step(get);
        if (rc == SQLITE_ROW) {
            found.type = StoredType::Other;
            if (sqlite3_column_type(get, 0) == SQLITE_INTEGER) {
                const sqlite3_int64 v = sqlite3_column_int64(get, 0);
                // The game never stores more than 32 bits; anything wider is not ours.
                if (v >= INT_MIN && v <= INT_MAX) found = {StoredType::Int, int(v), {}};
            } else if (sqlite3_column_type(get, 0) == SQLITE_TEXT) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get, 0));
                found.type = StoredType::Text;
                found.text.assign(text, static_cast<size_t>(sqlite3_column_bytes(get, 0)));
            }
        } else if (rc != SQLITE_DONE && !readFailureReported) {
            readFailureReported = true;
            Log::Error("store: cannot read " + path + " (" + Describe(db, rc) +
                       "); missing entries read as their defaults");
        }
        Release(get);
        return found;
    }

    // True when the entry already holds what the change would leave in it.
    bool Holds(std::string_view key, const std::optional<Value>& value) {
        const Found now = Lookup(key);
        if (!value) return now.type == StoredType::Absent;
        if (const int* number = std::get_if<int>(&*value))
            return now.type == StoredType::Int && now.number == *number;
        return now.type == StoredType::Text && now.text == std::get<std::string>(*value);
    }

    int Step(sqlite3_stmt* stmt) {
        int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) lastError = Describe(db, rc);
        Release(stmt);
        return rc;
    }

    // One statement of a transaction; SQLITE_DONE when it went through.
    int Persist(const std::string& key, const std::optional<Value>& value) {
        sqlite3_stmt* stmt = value ? set : del;
        int rc = BindText(stmt, 1, key);
        if (rc == SQLITE_OK && value) {
            if (const int* number = std::get_if<int>(&*value))
                rc = sqlite3_bind_int(stmt, 2, *number);
            else
                rc = BindText(stmt, 2, std::get<std::string>(*value));
        }
        if (rc != SQLITE_OK) {
            lastError = Describe(db, rc);
            Release(stmt);
            return rc;
        }
        return Step(stmt);
    }

    // Runs `body` between BEGIN and COMMIT, rolling everything back when any step fails.
    template <class Body>
    bool Transaction(Body&& body) {
        std::lock_guard writing(checkpointer.writes());
        if (Step(begin) != SQLITE_DONE) return false;
        if (body() && Step(commit) == SQLITE_DONE) return true;
        // A failed COMMIT may leave the transaction open; a ROLLBACK ends it either way.
        const std::string why = lastError;
        if (!sqlite3_get_autocommit(db)) Step(rollback);
        lastError = why;
        return false;
    }

    bool Write(std::span<const StoreWrite> changes) {
        if (std::string failure = checkpointer.TakeFailure(); !failure.empty())
            Log::Error("store: cannot fold the log of " + path + " into the file (" + failure +
                       "); the log grows until it can be");
        // Only the last change to a key counts, and only when it changes the entry.
        std::map<std::string, std::optional<Value>, std::less<>> fresh;
        for (const StoreWrite& change : changes)
            fresh.insert_or_assign(change.key, change.value);
        for (auto it = fresh.begin(); it != fresh.end();)
            it = Holds(it->first, it->second) ? fresh.erase(it) : std::next(it);
        if (fresh.empty() && unsaved.empty()) return true;
        // What the disk refused before goes in the same transaction, so the file only ever
        // holds whole actions, in their order.
        auto pending = unsaved;
        for (auto& [key, value] : fresh)
            pending.insert_or_assign(key, value);
        const bool written = Transaction([&] {
            for (const auto& [key, value] : pending)
                if (Persist(key, value) != SQLITE_DONE) return false;
            return true;
        });
        if (written) {
            unsaved.clear();
            return true;
        }
        const std::string first = pending.begin()->first;
        unsaved = std::move(pending);
        if (!writeFailureReported) {
            writeFailureReported = true;
            Log::Error("store: cannot write \"" + first + "\" to " + path + " (" + lastError +
                       "); changes are kept for this run only");
        }
        return false;
    }

    // The damaged entry goes to a table of its own with the time it was found, in one
    // transaction with its removal, so it is kept whatever ends the process.
    bool MoveEntryAside(std::string_view key) {
        if (sqlite3_exec(db,
                         "CREATE TABLE IF NOT EXISTS set_aside("
                         "key TEXT NOT NULL, value, moved_at TEXT NOT NULL)",
                         nullptr, nullptr, nullptr) != SQLITE_OK) {
            lastError = Describe(db, sqlite3_errcode(db));
            return false;
        }
        sqlite3_stmt* move = nullptr;
        int rc = sqlite3_prepare_v2(db,
                                    "INSERT INTO set_aside(key, value, moved_at) "
                                    "SELECT key, value, ?2 FROM entries WHERE key = ?1",
                                    -1, &move, nullptr);
        const std::string stamp = UtcStamp();
        const bool moved =
            rc == SQLITE_OK && Transaction([&] {
                if (BindText(move, 1, key) != SQLITE_OK || BindText(move, 2, stamp) != SQLITE_OK ||
                    Step(move) != SQLITE_DONE)
                    return false;
                return BindText(del, 1, key) == SQLITE_OK && Step(del) == SQLITE_DONE;
            });
        if (rc != SQLITE_OK) lastError = Describe(db, rc);
        sqlite3_finalize(move);
        return moved;
    }
};

SqliteStore::SqliteStore(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
SqliteStore::~SqliteStore() = default;

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, std::string& error) {
    InstallSpinningSqliteMutex();
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    std::string reason;
    Outcome outcome = impl->Connect(reason);
    if (outcome == Outcome::Damaged) {
        impl->Close();
        std::string moveError;
        std::string moved = MoveAside(path, moveError);
        if (moved.empty()) {
            error =
                path + " is damaged (" + reason + ") and cannot be moved aside (" + moveError + ")";
            return nullptr;
        }
        Log::Error("store: " + path + " was damaged (" + reason + "); moved it to " + moved +
                   " and started a fresh store");
        outcome = impl->Connect(reason);
        if (outcome == Outcome::Ok) {
            auto store = std::unique_ptr<SqliteStore>(new SqliteStore(std::move(impl)));
            store->AddNotice(StoreNotice::DamagedMovedAside);
            return store;
        }
    }
    if (outcome != Outcome::Ok) {
        error = "cannot open " + path + " (" + reason + ")";
        return nullptr;
    }
    return std::unique_ptr<SqliteStore>(new SqliteStore(std::move(impl)));
}

bool SqliteStore::CopyEntries(const std::string& path, KeyValueStore& into, std::string& error) {
    InstallSpinningSqliteMutex();
    int rc = CopyRows(path, SQLITE_OPEN_READONLY, into, error);
    if (rc == SQLITE_DONE) return true;
    // A reader of a logged file needs its shared-memory file, which a read-only folder or a
    // full disk cannot give. Read as unchanging, the file needs none, but a log left by a
    // game that was killed is not read then.
    if ((rc & 0xff) != SQLITE_CANTOPEN && (rc & 0xff) != SQLITE_READONLY &&
        (rc & 0xff) != SQLITE_IOERR && (rc & 0xff) != SQLITE_FULL)
        return false;
    std::string immutableError;
    if (CopyRows(FileUri(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, into,
                 immutableError) != SQLITE_DONE)
        return false;
    std::error_code ec;
    if (fs::file_size(path + "-wal", ec) > 0 && !ec)
        Log::Error("store: read " + path + " without its log (" + error +
                   "); the latest changes of a run that did not end may be missing");
    error.clear();
    return true;
}

bool SqliteStore::Has(std::string_view key) const {
    return _impl->Lookup(key).type != StoredType::Absent;
}

int SqliteStore::GetInt(std::string_view key, int defaultValue) const {
    const Impl::Found found = _impl->Lookup(key);
    return found.type == StoredType::Int ? found.number : defaultValue;
}

std::string SqliteStore::GetText(std::string_view key, std::string_view defaultValue) const {
    Impl::Found found = _impl->Lookup(key);
    return found.type == StoredType::Text ? std::move(found.text) : std::string(defaultValue);
}

StoredType SqliteStore::TypeOf(std::string_view key) const {
    return _impl->Lookup(key).type;
}

bool SqliteStore::Write(std::span<const StoreWrite> changes) {
    if (_impl->Write(changes)) return true;
    AddNotice(StoreNotice::NotSaved);
    return false;
}

void SqliteStore::SetAside(std::string_view key) {
    if (_impl->Lookup(key).type == StoredType::Absent) return;
    if (_impl->MoveEntryAside(key))
        Log::Error("store: the entry \"" + std::string(key) + "\" in " + _impl->path +
                   " was damaged; set it aside and went on from its default");
    else
        Log::Error("store: the entry \"" + std::string(key) + "\" in " + _impl->path +
                   " is damaged and cannot be set aside (" + _impl->lastError +
                   "); going on from its default");
    AddNotice(StoreNotice::EntrySetAside);
}

const std::string& SqliteStore::path() const {
    return _impl->path;
}

size_t SqliteStore::unsavedCount() const {
    return _impl->unsaved.size();
}

}  // namespace engine
