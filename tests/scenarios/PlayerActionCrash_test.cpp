// Each action of the player is broken at every write it makes to the disk, by a kill or by a
// full disk from that write on, in a child that plays the real game on the real store. The
// progress on disk is then wholly from before the action or wholly from after it; a full
// disk also leaves the action whole in the game's memory and tells the player.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/store/SqliteStore.h"
#include "engine/store/StoreTestSupport.h"
#include "engine/ui/Button.h"
#include "game/core/GameWorld.h"
#include "game/rewards/EndLevelUIController.h"
#include "game/shop/ShopManager.h"
#include "support/DiskFaults.h"

#if RAILLEAP_NATIVE_TESTS  // forks children that play on a failing disk
namespace game {
namespace {

using testing_support::DiskFaults;

// The entries an action may touch, as one line.
std::string Progress(const engine::KeyValueStore& s) {
    std::string line;
    for (const char* key : {"coin", "level", "win_count", "lose_count", "unlock_item_progress"})
        line += std::string(key) + "=" + std::to_string(s.GetInt(key, -1)) + " ";
    for (const char* key : {"items", "active_items", "unlock_item_uid"})
        line += std::string(key) + "=" + s.GetText(key, "-") + " ";
    return line;
}

struct Action {
    const char* what;
    // False for an action that must leave the entries seen as they are.
    bool changes;
    // The entries seen.
    std::function<std::string(const engine::KeyValueStore&)> view;
    // Seeds the store file before the game starts.
    std::function<void(engine::KeyValueStore&)> seed;
    // Brings the game to the moment before the action; the disk is armed after it.
    std::function<void()> prepare;
    std::function<void()> act;
};

class PlayerActionCrashTest : public testing::GameWorld {
  protected:
    enum class End { Finished, Killed, Broken };

    EndLevelUIController& end() const { return *ui().endLevelUi; }
    ShopManager& shop() const { return *managers().shopManager; }

    void UntilEndScreen() {
        for (int i = 0; i < 120 && !(ui().endLevelUi && end().UIContainer->activeSelf()); ++i)
            Frames(1);
    }

    // Plays the action in a child with the disk armed at write `nth`. The child sends the
    // progress it saw before the action, and after it in memory when it finished.
    struct Seen {
        std::string before, memory, problems;
        bool refused = false;
    };

    End Run(const Action& action, DiskFaults::Mode mode, int nth, Seen& seen) {
        int fds[2];
        if (::pipe(fds) != 0) return End::Broken;
        pid_t pid = ::fork();
        if (pid < 0) return End::Broken;
        if (pid == 0) {
            ::close(fds[0]);
            ::alarm(60);
            auto send = [&](const std::string& line) {
                if (::write(fds[1], line.data(), line.size()) < 0) ::_exit(2);
            };
            DiskFaults::Install();
            store_testing::LogCapture quiet;  // the refusals are expected
            std::string error;
            std::shared_ptr<engine::SqliteStore> disk = engine::SqliteStore::Open(path, error);
            if (!disk) ::_exit(3);
            PlayerPreferences::DropInstance();
            PlayerPreferences::UseStore(disk);
            if (action.prepare) action.prepare();
            send(action.view(*disk) + "\n");
            DiskFaults::Arm(mode, nth);
            action.act();
            DiskFaults::Disarm();
            send(action.view(*disk) + "\n");
            std::string report;
            if (prefs().writesHeld()) report += "writes still held; ";
            if (prefs().coins() != disk->GetInt("coin")) report += "coins differ in memory; ";
            // The notice reaches the player through the scene's notice panel, which takes it
            // from the store and traces it.
            const auto notices = disk->TakeNotices();
            bool told = std::find(notices.begin(), notices.end(), engine::StoreNotice::NotSaved) !=
                        notices.end();
            for (const auto& e : Events("store_notice"))
                told = told || e["notice"] == "NotSaved";
            if (disk->unsavedCount() > 0 && !told) report += "a refused write was not told; ";
            send(report + "\n" + (DiskFaults::refused() ? "refused" : "written"));
            // Gone at once, as a process the player closes right after: nothing more is
            // written, and the check sees what the action left.
            ::_exit(0);
        }
        ::close(fds[1]);
        std::string out;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
            out.append(buffer, static_cast<size_t>(n));
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        std::vector<std::string> lines;
        for (size_t at = 0; at <= out.size();) {
            const size_t next = std::min(out.find('\n', at), out.size());
            lines.push_back(out.substr(at, next - at));
            at = next + 1;
        }
        lines.resize(4);
        seen = {lines[0], lines[1], lines[2], lines[3] == "refused"};
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return End::Killed;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return End::Finished;
        return End::Broken;
    }

    void Seed(const Action& action) {
        std::error_code ec;
        std::filesystem::remove_all(dir.path(), ec);
        std::filesystem::create_directories(dir.path());
        std::string error;
        auto disk = engine::SqliteStore::Open(path, error);
        ASSERT_TRUE(disk) << error;
        if (action.seed) action.seed(*disk);
    }

    std::string OnDisk(const Action& action) {
        std::string error;
        auto disk = engine::SqliteStore::Open(path, error);
        return disk ? action.view(*disk) : error;
    }

    // Breaks the action at each of its writes in turn, until one run passes them all.
    void BreakAtEveryWrite(const Action& action) {
        for (DiskFaults::Mode mode : {DiskFaults::Mode::Kill, DiskFaults::Mode::Full}) {
            const bool kill = mode == DiskFaults::Mode::Kill;
            SCOPED_TRACE(std::string(action.what) + (kill ? ", killed" : ", disk full"));
            Seed(action);
            Seen whole;
            ASSERT_EQ(Run(action, DiskFaults::Mode::Off, 0, whole), End::Finished);
            const std::string before = whole.before, after = whole.memory;
            ASSERT_EQ(before != after, action.changes) << before << "\n" << after;
            ASSERT_EQ(OnDisk(action), after);
            int broken = 0, sawBefore = 0, sawAfter = 0;
            for (int nth = 1;; ++nth) {
                ASSERT_LT(nth, 1000) << "the action never ends its writes";
                SCOPED_TRACE("write " + std::to_string(nth));
                Seed(action);
                Seen seen;
                const End ended = Run(action, mode, nth, seen);
                ASSERT_NE(ended, End::Broken) << seen.problems;
                ASSERT_EQ(seen.before, before);
                const std::string disk = OnDisk(action);
                EXPECT_TRUE(disk == before || disk == after) << "half an action on disk: " << disk;
                sawBefore += disk == before;
                sawAfter += disk == after;
                if (ended == End::Finished) {
                    EXPECT_EQ(seen.memory, after) << "the game goes on with the action whole";
                    EXPECT_EQ(seen.problems, "");
                }
                // Past the last write: the run was neither killed nor refused.
                if (ended == End::Finished && !seen.refused) break;
                ++broken;
            }
            EXPECT_GT(broken, 0) << "the action wrote something";
            if (action.changes) {
                EXPECT_GT(sawBefore, 0) << "some break came before the commit";
                if (kill) EXPECT_GT(sawAfter, 0) << "some break came after it";
            }
        }
    }

    store_testing::TempDir dir;
    const std::string path = dir / "prefs.sqlite";
};

TEST_F(PlayerActionCrashTest, APurchaseTakesTheCoinsOnlyWithTheItem) {
    BreakAtEveryWrite({
        "buying the bucket hat",
        true,
        Progress,
        [](engine::KeyValueStore& s) { s.SetInt("coin", 5000); },
        [&] {
            Load();
            UntilMainMenu();
        },
        [&] { shop().ShopItemClicked(ShopItem(2, ItemType::Hat)); },
    });
}

TEST_F(PlayerActionCrashTest, TheWornOutfitIsNeverHalfWrittenAtALaunch) {
    BreakAtEveryWrite({
        "a launch in a bought hat and skin",
        false,
        [](const engine::KeyValueStore& s) {
            return s.GetText("items") + " / " + s.GetText("active_items");
        },
        [](engine::KeyValueStore& s) {
            s.SetText("items", "0-0,0-1,2-0,3-1");
            s.SetText("active_items", "2-0,3-1");
            s.SetInt("coin", 7);
        },
        nullptr,
        [&] {
            Load();
            UntilMainMenu();
        },
    });
}

TEST_F(PlayerActionCrashTest, ALevelsEndPaysAndCountsInOneGo) {
    struct Choice {
        const char* what;
        bool win, rewarded;
    };
    for (const Choice& c :
         {Choice{"a win, multiplied", true, true}, Choice{"a win, the other button", true, false},
          Choice{"a loss, retried", false, true}}) {
        BreakAtEveryWrite({
            c.what,
            true,
            Progress,
            [](engine::KeyValueStore& s) { s.SetInt("coin", 30); },
            [&] {
                Load();
                Play();
                gm().numCoins = 12;
                gm().bonusMultiplier = 1.5f;
                if (c.win) {
                    gm().RunWinStage();
                } else {
                    for (int i = 0; i < 3; ++i)
                        gm().Die();
                }
                UntilEndScreen();
                Frames(240);  // the buttons are up
            },
            [&] {
                // The other button is hidden on the end screens and shown by the won item's
                // screen; its handler ends the level the same way from either.
                if (c.rewarded)
                    end().rewardedButton->Click();
                else
                    end().InterstitialButtonOnClick();
                Frames(150);
            },
        });
    }
}

}  // namespace
}  // namespace game
#endif
