/*
 * Keeps the player's coins, counters, items and switches in a key-value store behind one shared
 * instance. Setters go through Put, which queues one change per key in _waiting, and Commit hands
 * the queue to the store unless an Action is open or writes are held. Getters look in the queue
 * before the store, so they see changes not yet written. Items are kept as text, a list being
 * uid-type pieces joined by commas. A store must be given before the first call to Instance,
 * because construction already reads and writes.
 */
#include "game/data/PlayerPreferences.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <climits>

#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"

namespace game {
namespace {

// A function-local static is made on the first call, so the order in which files initialise their
// globals does not matter.
std::shared_ptr<engine::KeyValueStore>& GivenStore() {
    static std::shared_ptr<engine::KeyValueStore> store;
    return store;
}

std::unique_ptr<PlayerPreferences>& TheInstance() {
    static std::unique_ptr<PlayerPreferences> instance;
    return instance;
}

// Callers add in long long, so the sum itself cannot overflow before it is clamped: 2147483600 +
// 100 becomes 2147483647.
int Saturate(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// A whole run of decimal digits that fits in 32 bits; no sign, no spaces.
std::optional<int> ReadNumber(std::string_view text) {
    // from_chars would accept a leading minus, so the first character is checked here.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: "99999999999" sets the error, while "12x" parses as 12 and is caught
    // only by the end pointer.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Splits at the first dash: "7-1" is uid 7 of type Skin. "7-1-2" fails because "1-2" is not a
// number, and "7-5" because no kind has the number 5.
std::optional<ShopItem> ReadItem(std::string_view piece) {
    size_t dash = piece.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    std::optional<int> uid = ReadNumber(piece.substr(0, dash));
    std::optional<int> type = ReadNumber(piece.substr(dash + 1));
    if (!uid || !type) return std::nullopt;
    if (*type != static_cast<int>(ItemType::Hat) && *type != static_cast<int>(ItemType::Skin))
        return std::nullopt;
    return ShopItem(*uid, static_cast<ItemType>(*type));
}

void WarnUnreadable(std::string_view piece, std::string_view key) {
    engine::Log::Warning("preferences: skipping unreadable item \"" + std::string(piece) +
                         "\" stored under \"" + std::string(key) + "\"");
}

std::string ItemText(const ShopItem& item) {
    return std::to_string(item.uid) + "-" + std::to_string(static_cast<int>(item.itemType));
}

}  // namespace

void PlayerPreferences::UseStore(std::shared_ptr<engine::KeyValueStore> store) {
    // The instance keeps the store it was built with, so one given later would not reach it.
    assert(!TheInstance() && "the store is given before the preferences are first used");
    GivenStore() = std::move(store);
}

PlayerPreferences& PlayerPreferences::Instance() {
    auto& instance = TheInstance();
    if (!instance) {
        // Without a given store the preferences run on one in memory. It is kept in GivenStore, so
        // an instance made after DropInstance gets the same one.
        if (!GivenStore()) GivenStore() = std::make_shared<engine::MemoryStore>();
        instance.reset(new PlayerPreferences(GivenStore()));
    }
    return *instance;
}

// The store stays in GivenStore, so the next Instance call reads it afresh and counts another
// launch.
void PlayerPreferences::DropInstance() {
    TheInstance().reset();
}

PlayerPreferences::PlayerPreferences(std::shared_ptr<engine::KeyValueStore> store)
    : _store(std::move(store)) {
    // Must come before the reads and the Put below, which would otherwise replace a damaged launch
    // count before it could be set aside.
    SetAsideDamaged();
    INITIAL_COIN = -1;
    _coins = INITIAL_COIN == -1 ? ReadInt(COIN, 0) : INITIAL_COIN;
    _launchCount = Saturate(static_cast<long long>(ReadInt(LAUNCH_COUNT, 0)) + 1);
    Put(LAUNCH_COUNT, _launchCount);
}

// Each key holds one type; an entry of another (a text under "coin", a number too wide, a
// blob) was never written by the game, and would be read as the default and then written
// over without a trace.
void PlayerPreferences::SetAsideDamaged() {
    using engine::StoredType;
    const std::pair<std::string_view, StoredType> keys[] = {
        {COIN, StoredType::Int},         {LEVEL, StoredType::Int},
        {WIN_COUNT, StoredType::Int},    {LOSE_COUNT, StoredType::Int},
        {LAUNCH_COUNT, StoredType::Int}, {PLAYER_NAME, StoredType::Text},
        {UNLOCK_ITEM, StoredType::Text}, {UNLOCK_ITEM_PROGRESS, StoredType::Int},
        {ITEMS, StoredType::Text},       {ACTIVE_ITEMS, StoredType::Text},
        {SOUND_MUTED, StoredType::Int},  {HAPTIC_MUTED, StoredType::Int},
    };
    for (auto [key, type] : keys) {
        const StoredType found = _store->TypeOf(key);
        if (found != StoredType::Absent && found != type) _store->SetAside(key);
    }
}

// Actions nest by count: when an inner one ends, the count goes from 2 to 1 and nothing is
// written; the outer one brings it to 0 and commits all the changes together.
PlayerPreferences::Action::Action() {
    ++Instance()._actions;
}

PlayerPreferences::Action::~Action() {
    PlayerPreferences& prefs = Instance();
    if (--prefs._actions == 0) prefs.Commit();
}

// A flag, not a count: one ReleaseWrites ends any number of holds. If an Action is still open at
// the release, the changes wait for its end.
void PlayerPreferences::HoldWrites() {
    _held = true;
}

void PlayerPreferences::ReleaseWrites() {
    _held = false;
    Commit();
}

std::vector<engine::StoreNotice> PlayerPreferences::TakeNotices() {
    return _store->TakeNotices();
}

void PlayerPreferences::AddNotice(engine::StoreNotice notice) {
    _store->AddNotice(notice);
}

// Put keeps at most one waiting change per key, so the first match is the newest value. A change
// with no value, or one of another type, reads as the default without asking the store.
int PlayerPreferences::ReadInt(std::string_view key, int defaultValue) const {
    for (const engine::StoreWrite& w : _waiting)
        if (w.key == key) {
            const int* number = w.value ? std::get_if<int>(&*w.value) : nullptr;
            return number ? *number : defaultValue;
        }
    return _store->GetInt(key, defaultValue);
}

std::string PlayerPreferences::ReadText(std::string_view key, std::string_view defaultValue) const {
    for (const engine::StoreWrite& w : _waiting)
        if (w.key == key) {
            const std::string* text = w.value ? std::get_if<std::string>(&*w.value) : nullptr;
            return text ? *text : std::string(defaultValue);
        }
    return _store->GetText(key, defaultValue);
}

void PlayerPreferences::Put(std::string_view key, engine::StoreWrite::Value value) {
    // One waiting change per key: the last one is what the action leaves.
    auto same = std::find_if(_waiting.begin(), _waiting.end(),
                             [&](const engine::StoreWrite& w) { return w.key == key; });
    if (same == _waiting.end()) {
        same = _waiting.emplace(_waiting.end());
        same->key = key;
    }
    same->value = std::move(value);
    // Writes at once when no Action is open and nothing is held; otherwise the change stays
    // queued.
    Commit();
}

void PlayerPreferences::Commit() {
    if (_actions > 0 || _held || _waiting.empty()) return;
    // A refused write stays whole in the store's memory for the run, and the store adds the
    // notice the game shows.
    _store->Write(_waiting);
    _waiting.clear();
}

// Every balance change ends here, which keeps the cached _coins equal to the value queued for the
// store.
void PlayerPreferences::StoreCoins(long long balance) {
    _coins = Saturate(balance);
    Put(COIN, _coins);
}

void PlayerPreferences::UpdateCoins(int count) {
    StoreCoins(count);
}

void PlayerPreferences::AddCoin(int count) {
    StoreCoins(static_cast<long long>(_coins) + count);
}

// Spending more than the balance leaves zero: 30 coins less 50 gives 0, not -20.
void PlayerPreferences::ConsumeCoin(int count) {
    StoreCoins(std::max(0LL, static_cast<long long>(_coins) - count));
}

void PlayerPreferences::UpdatePlayerName(std::string_view newName) {
    Put(PLAYER_NAME, std::string(newName));
}

std::string PlayerPreferences::GetPlayerName() const {
    return ReadText(PLAYER_NAME, "Player");
}

// defaultValue stands in for a missing entry before one is added, so a first IncreaseLevel stores
// 2 and a first IncreaseWinCount stores 1. It must match the default of the key's getter, or the
// count would jump.
void PlayerPreferences::Increase(std::string_view key, int defaultValue) {
    Put(key, Saturate(static_cast<long long>(ReadInt(key, defaultValue)) + 1));
}

int PlayerPreferences::GetLevel() const {
    return ReadInt(LEVEL, 1);
}

void PlayerPreferences::IncreaseLevel() {
    Increase(LEVEL, 1);
}

int PlayerPreferences::GetWinCount() const {
    return ReadInt(WIN_COUNT, 0);
}

void PlayerPreferences::IncreaseWinCount() {
    Increase(WIN_COUNT, 0);
}

int PlayerPreferences::GetLoseCount() const {
    return ReadInt(LOSE_COUNT, 0);
}

void PlayerPreferences::IncreaseLoseCount() {
    Increase(LOSE_COUNT, 0);
}

// Replaces the whole stored list and keeps its order: a hat with uid 3 and a skin with uid 5
// become "3-0,5-1".
void PlayerPreferences::SaveList(std::string_view key, const std::vector<ShopItem>& items) {
    std::string text;
    for (const ShopItem& item : items) {
        if (!text.empty()) text += ',';
        text += ItemText(item);
    }
    Put(key, std::move(text));
}

std::vector<ShopItem> PlayerPreferences::ReadList(std::string_view key) const {
    std::vector<ShopItem> items;
    const std::string text = ReadText(key, "");
    // Empty text means an empty list; without this return the loop would warn about one empty
    // piece.
    if (text.empty()) return items;
    std::string_view rest = text;
    for (;;) {
        size_t comma = rest.find(',');
        std::string_view piece = rest.substr(0, comma);
        // One bad piece costs only itself: "3-0,x,5-1" gives two items and one warning.
        if (auto item = ReadItem(piece))
            items.push_back(*item);
        else
            WarnUnreadable(piece, key);
        // Tested after the piece is read, so the last one, which has no comma behind it, is still
        // taken.
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return items;
}

void PlayerPreferences::SaveItems(const std::vector<ShopItem>& items) {
    SaveList(ITEMS, items);
}

std::vector<ShopItem> PlayerPreferences::GetSavedItems() const {
    return ReadList(ITEMS);
}

void PlayerPreferences::SaveActiveItems(const std::vector<ShopItem>& items) {
    SaveList(ACTIVE_ITEMS, items);
}

std::vector<ShopItem> PlayerPreferences::GetSavedActiveItems() const {
    return ReadList(ACTIVE_ITEMS);
}

// Returns no item both for empty text and for unreadable text, but only the latter is logged. The
// stored entry is left as it is.
std::optional<ShopItem> PlayerPreferences::GetUnlockItem() const {
    const std::string text = ReadText(UNLOCK_ITEM, "");
    if (text.empty()) return std::nullopt;
    std::optional<ShopItem> item = ReadItem(text);
    if (!item) WarnUnreadable(text, UNLOCK_ITEM);
    return item;
}

void PlayerPreferences::SaveUnlockItem(const std::optional<ShopItem>& item) {
    // No item is saved as empty text, which GetUnlockItem reads back as none.
    Put(UNLOCK_ITEM, item ? ItemText(*item) : std::string());
}

int PlayerPreferences::GetUnlockItemProgress() const {
    return ReadInt(UNLOCK_ITEM_PROGRESS, 0);
}

void PlayerPreferences::SaveUnlockItemProgress(int progress) {
    Put(UNLOCK_ITEM_PROGRESS, progress);
}

void PlayerPreferences::SaveSoundState(bool isMuted) {
    Put(SOUND_MUTED, isMuted ? 1 : 0);
}

bool PlayerPreferences::IsSoundMuted() const {
    // Only a stored 1 mutes; a missing entry or another number leaves the sound on.
    return ReadInt(SOUND_MUTED, 0) == 1;
}

void PlayerPreferences::SaveHapticState(bool isMuted) {
    Put(HAPTIC_MUTED, isMuted ? 1 : 0);
}

bool PlayerPreferences::IsHapticMuted() const {
    return ReadInt(HAPTIC_MUTED, 0) == 1;
}

}  // namespace game
