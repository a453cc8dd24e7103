/*
 * Tests the SQLite-backed store against real files: what is on disk after closing, damage, a full
 * disk and a killed process. Files are prepared and inspected through Sql, which uses a connection
 * of its own, and through raw reads and writes, so the store is not its own witness. Damaged files
 * have to be moved aside unchanged while a fresh store takes their place. Refused writes stay in
 * memory until a later write succeeds. Tests that limit the disk or kill the writer do so in
 * forked children, which keeps those effects out of the test process.
 */
#include "engine/store/SqliteStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "StoreTestSupport.h"
#include "support/DiskFaults.h"
#include "support/InChild.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using store_testing::LogCapture;
using store_testing::TempDir;
using testing_support::InChild;

// Gives null after recording the reason, so a caller that goes on to use the store relies on the
// open having worked.
std::unique_ptr<SqliteStore> OpenOrFail(const std::string& path) {
    std::string error;
    auto store = SqliteStore::Open(path, error);
    EXPECT_TRUE(store) << error;
    return store;
}

// Runs SQL on the file with a connection of its own; returns the first column of the first
// row, or the error text.
std::string Sql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string result;
    // SQLITE_OPEN_URI makes names such as "file:...?immutable=1" work. Even a failed open normally
    // leaves a handle, which carries the error text and still has to be closed.
    if (sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI,
                        nullptr) != SQLITE_OK) {
        result = sqlite3_errmsg(db);
    } else {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            result = sqlite3_errmsg(db);
        } else {
            int rc = sqlite3_step(stmt);
            // A NULL column and a statement without rows both leave the result empty, so "" means
            // that no error was met.
            if (rc == SQLITE_ROW && sqlite3_column_text(stmt, 0))
                result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            else if (rc != SQLITE_ROW && rc != SQLITE_DONE)
                result = sqlite3_errmsg(db);
        }
        // Finalizing comes before closing, because sqlite3_close refuses while a statement is
        // open. A null statement, left by a failed prepare, is accepted.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// "prefs.sqlite.corrupt-" and a UTC time such as 20261223T090000Z.
bool IsMovedAsideName(std::string_view name) {
    constexpr std::string_view prefix = "prefs.sqlite.corrupt-";
    constexpr std::string_view shape = "########T######Z";  // '#' is a digit
    if (!name.starts_with(prefix)) return false;
    name.remove_prefix(prefix.size());
    if (name.size() != shape.size()) return false;
    // Each '#' asks for a digit and other characters have to match: in 20261223T090000Z, position
    // 8 must be T and position 15 Z. The sizes were compared first, so the index stays inside the
    // name.
    for (size_t i = 0; i < shape.size(); ++i) {
        bool ok = shape[i] == '#' ? std::isdigit(static_cast<unsigned char>(name[i])) != 0
                                  : name[i] == shape[i];
        if (!ok) return false;
    }
    return true;
}

// The damaged files moved aside, without the logs that went with them.
std::vector<fs::path> MovedAside(const TempDir& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("prefs.sqlite.corrupt-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm") && !name.ends_with("-journal"))
            found.push_back(entry.path());
    }
    // A directory is listed in no fixed order; sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

TEST(SqliteStoreTest, EntriesOutliveTheStoreInAWalFile) {
    TempDir dir;
    LogCapture log;
    const std::string path = dir / "prefs.sqlite";
    {
        auto store = OpenOrFail(path);
        store->SetInt("level", 4);
        store->SetText("items", "0-0,0-1");
        // Written and then deleted, so the reopened store also shows whether deletions last.
        store->SetInt("gone", 1);
        store->Delete("gone");
        // Committed already: another connection sees them while the store is open.
        EXPECT_EQ(Sql(path, "SELECT value FROM entries WHERE key = 'level'"), "4");
        EXPECT_EQ(Sql(path, "PRAGMA journal_mode"), "wal");
    }
    auto store = OpenOrFail(path);
    EXPECT_EQ(store->GetInt("level"), 4);
    EXPECT_EQ(store->GetText("items"), "0-0,0-1");
    EXPECT_FALSE(store->Has("gone"));
    EXPECT_TRUE(log.messages.empty());
}

TEST(SqliteStoreTest, ValuesTheGameNeverWritesReadAsAbsent) {
    struct Case {
        // An SQL literal pasted into the INSERT as it stands, which is why the text case carries
        // its own quotes.
        const char* stored;
        bool readsAsText;
    };
    // The first two numbers sit just outside int: 4294967296 would turn into 0 if cut to 32 bits,
    // and -2147483649 is one below INT_MIN. Has still reports the key, since a row exists; only
    // the typed reads fall back to their defaults.
    const Case cases[] = {
        {"4294967296", false},  // wider than 32 bits
        {"-2147483649", false}, {"1.5", false}, {"x'00'", false},
        {"NULL", false},        {"'12'", true},  // a text of digits is still a text
    };
    TempDir dir;
    const std::string path = dir / "prefs.sqlite";
    // Opening and closing at once leaves a file with the entries table, which the INSERT below
    // needs.
    OpenOrFail(path);
    for (const Case& c : cases) {
        ASSERT_EQ(
            Sql(path, std::string("INSERT OR REPLACE INTO entries VALUES('k', ") + c.stored + ")"),
            "");
        auto store = OpenOrFail(path);
        EXPECT_TRUE(store->Has("k")) << c.stored;
        EXPECT_EQ(store->GetInt("k", -5), -5) << c.stored;
        EXPECT_EQ(store->GetText("k", "d"), c.readsAsText ? "12" : "d") << c.stored;
    }
}

TEST(SqliteStoreTest, DamagedFilesAreMovedAsideAndAFreshStoreStarts) {
    // A real store whose entries table page is overwritten.
    auto damagedPages = [](const std::string& path) {
        {
            auto store = OpenOrFail(path);
            for (int i = 0; i < 200; ++i)
                store->SetText(std::string("k").append(std::to_string(i)), std::string(50, 'v'));
        }
        // Read after the store has closed, when the log is folded in, so these bytes are the whole
        // database.
        std::string bytes = ReadFile(path);
        EXPECT_GT(bytes.size(), 3 * 4096u);
        // The first 4096 bytes, with the SQLite header, are left alone. The file therefore still
        // looks like a database, and the damage shows only further in.
        std::fill(bytes.begin() + 4096, bytes.begin() + 4096 + 200, '\xff');
        WriteFile(path, bytes);
    };
    auto notADatabase = [](const std::string& path) {
        // 200 lines of 16 characters make 3200 bytes of text, which has no SQLite header.
        std::string text;
        for (int i = 0; i < 200; ++i)
            text += "coin=30 level=4\n";
        WriteFile(path, text);
        WriteFile(path + "-wal", "a log that belongs to the file above");
    };
    // A sound SQLite file, but its entries table has other columns, so it cannot serve as the
    // store and is handled like a damaged one.
    auto anotherProgramsDatabase = [](const std::string& path) {
        EXPECT_EQ(Sql(path, "CREATE TABLE entries(a, b)"), "");
    };
    const std::pair<const char*, std::function<void(const std::string&)>> cases[] = {
        {"damaged pages", damagedPages},
        {"not a database", notADatabase},
        {"another program's database", anotherProgramsDatabase},
    };
    for (const auto& [name, damage] : cases) {
        SCOPED_TRACE(name);
        TempDir dir;
        const std::string path = dir / "prefs.sqlite";
        damage(path);
        // Taken before the store opens the file, to prove later that moving it aside changed no
        // byte.
        const std::string original = ReadFile(path);
        const bool hadLog = fs::exists(path + "-wal");
        const std::string originalLog = hadLog ? ReadFile(path + "-wal") : "";

        LogCapture log;
        auto store = OpenOrFail(path);
        ASSERT_TRUE(store);
        // The damaged-pages case had saved k0, so its absence shows that the store starts empty
        // and does not salvage entries.
        EXPECT_FALSE(store->Has("k0"));
        store->SetInt("coin", 3);

        auto moved = MovedAside(dir);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_TRUE(IsMovedAsideName(moved[0].filename().string())) << moved[0];
        EXPECT_TRUE(ReadFile(moved[0]) == original) << "the damaged file was changed";
        // Its log goes with it, under the same new name.
        if (hadLog) {
            EXPECT_TRUE(ReadFile(moved[0].string() + "-wal") == originalLog);
        }
        // The fresh store may have a log of its own at this path, so the contents are compared and
        // not just the name.
        EXPECT_FALSE(fs::exists(path + "-wal") && ReadFile(path + "-wal") == originalLog);
        ASSERT_EQ(log.messages.size(), 1u);
        EXPECT_NE(log.messages[0].find("moved it to " + moved[0].string()), std::string::npos)
            << log.messages[0];
        EXPECT_EQ(log.messages[0].find('\n'), std::string::npos);
        // Closes the store before it is opened again, so the value has to come back from disk.
        store.reset();
        EXPECT_EQ(OpenOrFail(path)->GetInt("coin"), 3);
    }
}

TEST(SqliteStoreTest, AnEmptyFileIsAFreshStoreAndStaysInPlace) {
    TempDir dir;
    LogCapture log;
    // A file of zero bytes is what SQLite itself treats as a new database, so there is nothing to
    // move aside or to report.
    WriteFile(dir / "prefs.sqlite", "");
    auto store = OpenOrFail(dir / "prefs.sqlite");
    store->SetInt("coin", 1);
    EXPECT_TRUE(MovedAside(dir).empty());
    EXPECT_TRUE(log.messages.empty());
}

TEST(SqliteStoreTest, ASecondDamageInTheSameSecondKeepsBothCopies) {
    TempDir dir;
    LogCapture log;
    const std::string path = dir / "prefs.sqlite";
    for (const char* text : {"first damaged file", "second damaged file"}) {
        // The file begins with 8192 copies of the text's first letter, f or s, which later tells
        // the two copies apart. Names carry the time only to the second, so two quick failures can
        // ask for the same one.
        WriteFile(path, std::string(8192, text[0]) + text);
        EXPECT_TRUE(OpenOrFail(path));
    }
    auto moved = MovedAside(dir);
    ASSERT_EQ(moved.size(), 2u);
    std::vector<char> firstBytes;
    for (const auto& p : moved)
        firstBytes.push_back(ReadFile(p.string())[0]);
    std::sort(firstBytes.begin(), firstBytes.end());
    // Both letters have to be there: if the second move had replaced the first copy, one would be
    // missing.
    EXPECT_EQ(firstBytes, (std::vector<char>{'f', 's'}));
    EXPECT_EQ(log.messages.size(), 2u);
}

TEST(SqliteStoreTest, AFolderInPlaceOfTheFileFailsWithAReason) {
    TempDir dir;
    fs::create_directory(dir / "prefs.sqlite");
    std::string error;
    EXPECT_FALSE(SqliteStore::Open(dir / "prefs.sqlite", error));
    EXPECT_NE(error.find(dir / "prefs.sqlite"), std::string::npos) << error;
    // The folder is neither replaced nor moved aside, unlike a damaged file.
    EXPECT_TRUE(fs::is_directory(dir / "prefs.sqlite"));
}

// Writes only append to the log; the store folds it into the file on its own while open,
// and closing leaves the file whole, with no log beside it.
TEST(SqliteStoreTest, TheLogIsFoldedInWhileOpenAndClosingLeavesOneWholeFile) {
    TempDir dir;
    LogCapture log;
    const std::string path = dir / "prefs.sqlite";
    auto store = OpenOrFail(path);
    const auto emptySize = fs::file_size(path);
    // Distinct keys, so that the folded-in entries make the file grow.
    for (int i = 0; i < 2500; ++i)
        store->SetInt("k" + std::to_string(i), i);
    // Folding in runs beside the writes: wait for it, as long as a loaded machine needs.
    for (int tries = 0; tries < 600 && fs::file_size(path) <= emptySize; ++tries) {
        // 600 tries with 50 ms between them allow about 30 seconds before the check below fails.
        store->Has("k0");
        ::usleep(50'000);
    }
    EXPECT_GT(fs::file_size(path), emptySize) << "the log was never folded in";
    // 100 more entries after the folding give closing something to fold in itself; together with
    // the first 2500 they make the 2600 counted below.
    for (int i = 2500; i < 2600; ++i)
        store->SetInt("k" + std::to_string(i), i);
    // The log can be checked only after the last connection has closed, since that is when SQLite
    // removes it.
    store.reset();
    EXPECT_FALSE(fs::exists(path + "-wal"));
    // Read as the file alone, ignoring any log.
    const std::string alone = "file:" + path + "?immutable=1";
    EXPECT_EQ(Sql(alone, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(Sql(alone, "SELECT count(*) FROM entries"), "2600");
    EXPECT_EQ(Sql(alone, "SELECT value FROM entries WHERE key = 'k2599'"), "2599");
    EXPECT_TRUE(log.messages.empty());
}

#if RAILLEAP_NATIVE_TESTS  // fills the disk and kills writers in forked children
// The file system refuses to let the files grow, as a full disk would: the store plays on
// from memory, says so once, and writes everything once the disk takes writes again.
TEST(SqliteStoreTest, FailedWritesStayInMemoryAndAreWrittenWhenTheDiskRecovers) {
    TempDir dir;
    const std::string path = dir / "prefs.sqlite";
    // The limit and the ignored signal hold for a whole process, so they are set in a child.
    // Assertions made there would not reach the parent's results; failures are gathered as text,
    // and an empty report means success.
    std::string report = InChild(0, [&](std::string& report) {
        auto check = [&](bool ok, const char* what) {
            if (!ok) report += std::string(" failed: ") + what + ";";
        };
        LogCapture log;
        std::string error;
        auto store = SqliteStore::Open(path, error);
        if (!store) {
            report = error;
            return;
        }
        store->SetInt("kept", 1);
        store->SetText("gone", "x");
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit original{};
        ::getrlimit(RLIMIT_FSIZE, &original);
        rlimit full = original;
        // The larger of the two sizes becomes the cap, so the larger file cannot grow at all. Only
        // the soft limit is lowered, which lets the process raise it again later.
        full.rlim_cur = std::max(fs::file_size(path), fs::file_size(path + "-wal"));
        ::setrlimit(RLIMIT_FSIZE, &full);

        // 64 KiB is meant to need more room than the cap leaves.
        const std::string big(64 * 1024, 'b');
        store->SetText("big", big);
        store->SetInt("coin", 5);
        store->Delete("gone");
        // One for each key touched: big, coin and gone. A refused delete counts as a change still
        // to be written, just as a refused value does.
        check(store->unsavedCount() == 3, "three writes refused");
        // Reads have to prefer the values waiting in memory to what the file holds.
        check(store->GetText("big") == big && store->GetInt("coin") == 5, "refused values read");
        check(!store->Has("gone") && store->GetInt("kept") == 1, "refused delete reads");
        check(log.messages.size() == 1, "reported once");
        check(!log.messages.empty() &&
                  log.messages[0].find("cannot write \"big\"") != std::string::npos,
              "message names the entry");

        ::setrlimit(RLIMIT_FSIZE, &original);
        // No retry is asked for: the next ordinary write carries the waiting ones with it, and the
        // count drops to 0.
        store->SetInt("after", 7);
        check(store->unsavedCount() == 0, "written once the disk recovers");
        store.reset();
        // The first store is closed by now, so these values can only come from the files.
        auto reopened = SqliteStore::Open(path, error);
        check(reopened && reopened->GetText("big") == big && reopened->GetInt("coin") == 5 &&
                  !reopened->Has("gone") && reopened->GetInt("after") == 7,
              "everything on disk after reopening");
        check(log.messages.size() == 1, "no further messages");
    });
    EXPECT_EQ(report, "");
}

// A group of changes goes whole or not at all, a change to the value already held writes
// nothing (so a full disk does not refuse it), and a refused group stays whole in memory
// and goes with the next write.
TEST(SqliteStoreTest, AGroupIsWrittenWholeOrNotAtAllAndAHeldValueNotAgain) {
    TempDir dir;
    const std::string path = dir / "prefs.sqlite";
    const std::string report = InChild(0, [&](std::string& report) {
        auto check = [&](bool ok, const char* what) {
            if (!ok) report += std::string(" failed: ") + what + ";";
        };
        LogCapture log;
        testing_support::DiskFaults::Install();
        std::string error;
        auto store = SqliteStore::Open(path, error);
        if (!store) {
            report = error;
            return;
        }
        // group(5, "a") sets coin to 4, then items to "a", then coin to 5, so its outcome is coin
        // 5 and items "a".
        auto group = [](int coin, const char* items) {
            std::vector<StoreWrite> changes(3);
            changes[0] = {"coin", StoreWrite::Value(coin - 1)};
            changes[1] = {"items", StoreWrite::Value(std::string(items))};
            changes[2] = {"coin", StoreWrite::Value(coin)};  // the later change wins
            return changes;
        };
        check(store->Write(group(5, "a")), "first group written");
        testing_support::DiskFaults::Arm(testing_support::DiskFaults::Mode::Full, 1);
        // Disk writes are made to fail here, so success means that nothing needed writing. The
        // second group passes through coin 4, which differs from the held 5, so it is the group's
        // outcome that has to be compared with the store.
        check(store->SetInt("coin", 5) && store->Write(group(5, "a")), "held values not written");
        check(store->TakeNotices().empty(), "nothing to tell");
        check(!store->Write(group(6, "b")), "a full disk refuses the group");
        // Both keys show the new values, so the refused group is not half visible.
        check(store->GetInt("coin") == 6 && store->GetText("items") == "b", "kept in memory");
        check(store->TakeNotices() == std::vector<StoreNotice>{StoreNotice::NotSaved}, "told");
        testing_support::DiskFaults::Disarm();
        // Setting an unrelated key takes the refused group along, leaving nothing unsaved.
        check(store->SetInt("level", 2) && store->unsavedCount() == 0, "written with the next");
        store.reset();
        auto reopened = SqliteStore::Open(path, error);
        check(reopened && reopened->GetInt("coin") == 6 && reopened->GetText("items") == "b" &&
                  reopened->GetInt("level") == 2,
              "all on disk");
    });
    EXPECT_EQ(report, "");
}

// A child sets integers one by one and prints each index once its set has returned; it is
// killed at a random moment. Every printed index must be on disk and the file sound.
TEST(SqliteStoreCrashTest, EveryReturnedWriteSurvivesAKill) {
    TempDir dir;
    const std::string path = dir / "prefs.sqlite";
    const unsigned seed = std::random_device{}();
    // The seed appears in any failure, so the same delays and counts can be drawn again, though
    // the exact moment of the kill still depends on scheduling.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Each round has its own prefix because the rounds share one file; a value left by an earlier
    // round cannot satisfy a later check.
    auto key = [](int round, int i) {
        return "r" + std::to_string(round) + "-" + std::to_string(i);
    };
    // Ties the value to both numbers: round 2, index 3 gives 200006 + 21 + 1 = 200028.
    auto value = [](int round, int i) { return round * 100003 + i * 7 + 1; };
    int killedMidRun = 0;

    // The file is kept from round to round, so later kills hit a store that has already been
    // through earlier ones.
    for (int round = 0; round < 50; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            std::string error;
            auto store = SqliteStore::Open(path, error);
            if (!store) ::_exit(3);
            // Far more writes than are needed before the kill; a child that did finish would exit
            // normally and fail the signal check below.
            for (int i = 0; i < 10'000'000; ++i) {
                store->SetInt(key(round, i), value(round, i));
                std::string line = std::to_string(i) + "\n";
                // The index goes out only after SetInt has returned, and by a direct write with no
                // buffer in the process, so a reported line is not lost in the kill.
                if (::write(fds[1], line.data(), line.size()) < 0) ::_exit(4);
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        // Kill after a random number of reported writes, a random moment later.
        const size_t killAfter = std::uniform_int_distribution<size_t>(0, 300)(random);
        const int delayMicros = std::uniform_int_distribution<int>(0, 400)(random);
        std::string printed;
        char buffer[4096];
        // Counts complete lines. A draw of 0 reads nothing, so that kill may land while the store
        // is still being opened.
        while (static_cast<size_t>(std::count(printed.begin(), printed.end(), '\n')) < killAfter) {
            ssize_t n = ::read(fds[0], buffer, sizeof buffer);
            // 0 means the child has closed its end by exiting, and the checks on its exit status
            // below will then fail.
            if (n <= 0) break;
            printed.append(buffer, static_cast<size_t>(n));
        }
        ::usleep(static_cast<useconds_t>(delayMicros));
        ::kill(pid, SIGKILL);
        // Collects lines that were already in the pipe at the kill, since those writes were
        // reported too. The read ends because no process holds the write end any longer.
        for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
            printed.append(buffer, static_cast<size_t>(n));
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;

        // This connection is the first to open the file after the kill, so it is the one that
        // recovers what the child left in the log.
        ASSERT_EQ(Sql(path, "PRAGMA integrity_check"), "ok") << "round " << round;
        LogCapture log;
        auto store = OpenOrFail(path);
        ASSERT_TRUE(store);
        // Drops a last line without its newline, which could be a number cut short: from "12\n13"
        // only 12 is kept. With no newline at all, npos + 1 wraps to 0 and nothing is checked.
        std::istringstream lines(printed.substr(0, printed.rfind('\n') + 1));
        int count = 0;
        // Only reported indexes are checked. A write that reached the disk just before the kill,
        // but was not yet reported, may be there or not.
        for (int i; lines >> i; ++count)
            ASSERT_EQ(store->GetInt(key(round, i), -1), value(round, i)) << key(round, i);
        EXPECT_TRUE(log.messages.empty()) << "round " << round;
        if (count > 0) ++killedMidRun;
    }
    // Most kills land among the writes, not before the first.
    EXPECT_GT(killedMidRun, 25);
}
#endif

}  // namespace
}  // namespace engine
