#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "game/data/ShopItem.h"

namespace game {

// The player's data kept between runs: level, coins, owned and worn items, the item being
// unlocked, settings and counters. The one object is created on the first Instance() and
// lives until the process ends. Nothing else in the game touches the store. Every read goes
// to the store, except the coin balance, which is read once at creation.
//
// One action of the player (a purchase, an item worn, a level's end with its reward) reaches
// the store as one transaction: its writes wait while an `Action` lives or the writes are
// held, and go together when the last ends. Reads see the waiting writes. An entry of the
// wrong type is set aside by the store at creation, and its default used.
//
// Items are stored as "<uid>-<type>" (the hat with uid 7 is "7-0") and lists of them joined
// by "," ("0-0,0-1"). Reading skips, with a warning, any piece the game never writes.
class PlayerPreferences {
  public:
    static constexpr std::string_view COIN = "coin";
    static constexpr std::string_view LEVEL = "level";
    static constexpr std::string_view WIN_COUNT = "win_count";
    static constexpr std::string_view LOSE_COUNT = "lose_count";
    static constexpr std::string_view LAUNCH_COUNT = "launch_count";
    static constexpr std::string_view PLAYER_NAME = "player_name";
    static constexpr std::string_view UNLOCK_ITEM = "unlock_item_uid";
    static constexpr std::string_view UNLOCK_ITEM_PROGRESS = "unlock_item_progress";
    static constexpr std::string_view ITEMS = "items";
    static constexpr std::string_view ACTIVE_ITEMS = "active_items";
    static constexpr std::string_view SOUND_MUTED = "sound_muted";
    static constexpr std::string_view HAPTIC_MUTED = "haptic_muted";

    // Gives the store for the object to come; call it before the first Instance(). Without
    // it the object keeps its data in memory only.
    static void UseStore(std::shared_ptr<engine::KeyValueStore> store);
    // The one object, created (and the launch counted) on the first call.
    static PlayerPreferences& Instance();
    // Ends the object as the end of the process would, keeping the store: the next
    // Instance() is a new launch. For tests; references to the old object dangle.
    static void DropInstance();

    // Groups the writes made while it lives into one transaction; actions may nest.
    class Action {
      public:
        Action();
        ~Action();
        Action(const Action&) = delete;
        Action& operator=(const Action&) = delete;
    };
    // Holds every write from now until ReleaseWrites, across frames: a level's end, from the
    // player's choice on the end screen to the next level, pays and counts in one go.
    // Holding twice holds once. What is held when the process ends is never written.
    void HoldWrites();
    void ReleaseWrites();
    bool writesHeld() const { return _held; }
    // What the player should be told about the store since the last call; a host that keeps
    // the store's files itself (the browser's storage) adds its own.
    std::vector<engine::StoreNotice> TakeNotices();
    void AddNotice(engine::StoreNotice notice);

    // A starting-balance override; -1 means none. Only read at creation, where it is -1.
    int INITIAL_COIN = -1;

    int coins() const { return _coins; }
    int launchCount() const { return _launchCount; }
    int GetCoins() const { return _coins; }

    // The coin operations store the balance before they return. The balance stops at the
    // 32-bit limits rather than wrapping round.
    void UpdateCoins(int count);
    void AddCoin(int count);      // count may be negative; no floor
    void ConsumeCoin(int count);  // stops at 0

    void UpdatePlayerName(std::string_view newName);
    std::string GetPlayerName() const;

    int GetLevel() const;  // counts from 1
    void IncreaseLevel();
    int GetWinCount() const;
    void IncreaseWinCount();
    int GetLoseCount() const;
    void IncreaseLoseCount();

    // Lists come back as fresh copies, in stored order, duplicates kept, with no scene object.
    void SaveItems(const std::vector<ShopItem>& items);
    std::vector<ShopItem> GetSavedItems() const;
    void SaveActiveItems(const std::vector<ShopItem>& items);
    std::vector<ShopItem> GetSavedActiveItems() const;

    std::optional<ShopItem> GetUnlockItem() const;
    void SaveUnlockItem(const std::optional<ShopItem>& item);
    int GetUnlockItemProgress() const;  // percent
    void SaveUnlockItemProgress(int progress);

    // Muted exactly when the stored value is 1.
    void SaveSoundState(bool isMuted);
    bool IsSoundMuted() const;
    void SaveHapticState(bool isMuted);
    bool IsHapticMuted() const;

  private:
    explicit PlayerPreferences(std::shared_ptr<engine::KeyValueStore> store);

    void StoreCoins(long long balance);
    void Increase(std::string_view key, int defaultValue);
    void SetAsideDamaged();
    int ReadInt(std::string_view key, int defaultValue) const;
    std::string ReadText(std::string_view key, std::string_view defaultValue) const;
    void Put(std::string_view key, engine::StoreWrite::Value value);
    void Commit();
    void SaveList(std::string_view key, const std::vector<ShopItem>& items);
    std::vector<ShopItem> ReadList(std::string_view key) const;

    std::shared_ptr<engine::KeyValueStore> _store;
    int _coins = 0;
    int _launchCount = 0;
    int _actions = 0;    // Actions alive
    bool _held = false;  // HoldWrites in force
    std::vector<engine::StoreWrite> _waiting;
};

}  // namespace game
