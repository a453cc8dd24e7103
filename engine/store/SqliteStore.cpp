#include "engine/store/SqliteStore.h"

#include <sqlite3.h>

#include <cassert>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/store/SpinningSqliteMutex.h"
#include "engine/store/WalCheckpointer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

enum class Outcome { Ok, Damaged, Failed };

// What a write does to its entry.
enum class Kind { Int, Text, Delete };

// A write the disk refused, kept until it can be written.
struct Unwritten {
    Kind kind;
    int number;
    std::string text;
};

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

}  // namespace

struct SqliteStore::Impl {
    std::string path;
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* del = nullptr;
    // Writes that failed, the newest per key; reads look here first.
    std::map<std::string, Unwritten, std::less<>> unsaved;
    bool writeFailureReported = false;
    bool readFailureReported = false;
    std::string lastError;  // why the last write failed
    WalCheckpointer checkpointer;

    ~Impl() { Close(); }

    void Close() {
        // The store's own connection, closed last, folds what is left of the log into the
        // file and removes the log, so a closed store is one whole file.
        checkpointer.Stop();
        for (sqlite3_stmt** s : {&get, &set, &del}) {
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

    // Reads the key's row into `onRow`; a failed read is reported once and reads as absent.
    template <class OnRow>
    void Lookup(std::string_view key, OnRow&& onRow) {
        int rc = BindText(get, 1, key);
        if (rc == SQLITE_OK) rc = sqlite3_step(get);
        if (rc == SQLITE_ROW)
            onRow(get);
        else if (rc != SQLITE_DONE && !readFailureReported) {
            readFailureReported = true;
            Log::Error("store: cannot read " + path + " (" + Describe(db, rc) +
                       "); missing entries read as their defaults");
        }
        Release(get);
    }

    const Unwritten* Unsaved(std::string_view key) const {
        auto it = unsaved.find(key);
        return it == unsaved.end() ? nullptr : &it->second;
    }

    // One committed statement; returns SQLITE_DONE when the entry is on disk.
    int Persist(std::string_view key, Kind kind, int number, std::string_view text) {
        std::lock_guard writing(checkpointer.writes());
        sqlite3_stmt* stmt = kind == Kind::Delete ? del : set;
        int rc = BindText(stmt, 1, key);
        if (rc == SQLITE_OK && kind == Kind::Int) rc = sqlite3_bind_int(stmt, 2, number);
        if (rc == SQLITE_OK && kind == Kind::Text) rc = BindText(stmt, 2, text);
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) lastError = Describe(db, rc);
        Release(stmt);
        return rc;
    }

    void Write(std::string_view key, Kind kind, int number = 0, std::string_view text = {}) {
        if (std::string failure = checkpointer.TakeFailure(); !failure.empty())
            Log::Error("store: cannot fold the log of " + path + " into the file (" + failure +
                       "); the log grows until it can be");
        if (Persist(key, kind, number, text) == SQLITE_DONE) {
            if (unsaved.empty()) return;
            if (auto it = unsaved.find(key); it != unsaved.end()) unsaved.erase(it);
            RetryUnsaved();
            return;
        }
        unsaved.insert_or_assign(std::string(key), Unwritten{kind, number, std::string(text)});
        if (writeFailureReported) return;
        writeFailureReported = true;
        Log::Error("store: cannot write \"" + std::string(key) + "\" to " + path + " (" +
                   lastError + "); changes are kept for this run only");
    }

    // The disk took a write again: try the ones it refused before.
    void RetryUnsaved() {
        for (auto it = unsaved.begin(); it != unsaved.end();) {
            const Unwritten& u = it->second;
            if (Persist(it->first, u.kind, u.number, u.text) != SQLITE_DONE) return;
            it = unsaved.erase(it);
        }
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
    }
    if (outcome != Outcome::Ok) {
        error = "cannot open " + path + " (" + reason + ")";
        return nullptr;
    }
    return std::unique_ptr<SqliteStore>(new SqliteStore(std::move(impl)));
}

bool SqliteStore::CopyEntries(const std::string& path, KeyValueStore& into, std::string& error) {
    InstallSpinningSqliteMutex();
    sqlite3* db = nullptr;
    sqlite3_stmt* rows = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db, "SELECT key, value FROM entries", -1, &rows, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(rows)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
        if (!key) continue;
        const std::string_view name(key, static_cast<size_t>(sqlite3_column_bytes(rows, 0)));
        // What the store itself would read; anything else reads as absent there too.
        if (sqlite3_column_type(rows, 1) == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(rows, 1);
            if (v >= INT_MIN && v <= INT_MAX) into.SetInt(name, static_cast<int>(v));
        } else if (sqlite3_column_type(rows, 1) == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
            into.SetText(
                name, std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(rows, 1))));
        }
    }
    const bool ok = rc == SQLITE_DONE;
    if (!ok) error = Describe(db, rc);
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return ok;
}

bool SqliteStore::Has(std::string_view key) const {
    if (const Unwritten* u = _impl->Unsaved(key)) return u->kind != Kind::Delete;
    bool found = false;
    _impl->Lookup(key, [&](sqlite3_stmt*) { found = true; });
    return found;
}

int SqliteStore::GetInt(std::string_view key, int defaultValue) const {
    if (const Unwritten* u = _impl->Unsaved(key))
        return u->kind == Kind::Int ? u->number : defaultValue;
    int result = defaultValue;
    _impl->Lookup(key, [&](sqlite3_stmt* row) {
        if (sqlite3_column_type(row, 0) != SQLITE_INTEGER) return;
        sqlite3_int64 v = sqlite3_column_int64(row, 0);
        // The game never stores more than 32 bits; anything wider is not ours to read.
        if (v >= INT_MIN && v <= INT_MAX) result = static_cast<int>(v);
    });
    return result;
}

std::string SqliteStore::GetText(std::string_view key, std::string_view defaultValue) const {
    if (const Unwritten* u = _impl->Unsaved(key))
        return u->kind == Kind::Text ? u->text : std::string(defaultValue);
    std::string result(defaultValue);
    _impl->Lookup(key, [&](sqlite3_stmt* row) {
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return;
        const unsigned char* text = sqlite3_column_text(row, 0);
        result.assign(reinterpret_cast<const char*>(text),
                      static_cast<size_t>(sqlite3_column_bytes(row, 0)));
    });
    return result;
}

void SqliteStore::SetInt(std::string_view key, int value) {
    _impl->Write(key, Kind::Int, value);
}

void SqliteStore::SetText(std::string_view key, std::string_view value) {
    _impl->Write(key, Kind::Text, 0, value);
}

void SqliteStore::Delete(std::string_view key) {
    _impl->Write(key, Kind::Delete);
}

const std::string& SqliteStore::path() const {
    return _impl->path;
}

size_t SqliteStore::unsavedCount() const {
    return _impl->unsaved.size();
}

}  // namespace engine
