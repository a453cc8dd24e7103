#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// One change to an entry: the value it takes, or none to remove it.
struct StoreWrite {
    using Value = std::variant<int, std::string>;
    std::string key;
    std::optional<Value> value;
};

// What an entry holds, as the store finds it.
enum class StoredType { Absent, Int, Text, Other };

// What the player should hear of: the store cannot keep the changes of this run, or put
// something damaged aside and went on without it.
enum class StoreNotice { NotSaved, CannotSave, DamagedMovedAside, EntrySetAside };

// Named entries of two types, 32-bit integers and texts, kept between runs. A key holds one
// entry at a time: setting it with the other type replaces the entry. An entry read as the
// other type than the one it holds reads as absent, so the caller gets its default.
class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;

    // True when the key holds an entry of either type.
    virtual bool Has(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual std::string GetText(std::string_view key, std::string_view defaultValue = {}) const = 0;
    // Anything but a 32-bit integer or a text is Other: no caller of the store wrote it.
    virtual StoredType TypeOf(std::string_view key) const = 0;

    // Writes the changes as one: whatever ends the process, the store then holds all of them
    // or none. Later changes to a key win over earlier ones; a change to the value an entry
    // holds already writes nothing. False when the changes are kept for this run only (the
    // backend says how, and adds a notice).
    virtual bool Write(std::span<const StoreWrite> changes) = 0;
    // Moves a damaged entry out of the way (the backend keeps it where the game does not
    // read), says so, and adds a notice; the key then reads as absent.
    virtual void SetAside(std::string_view key) = 0;

    bool SetInt(std::string_view key, int value);
    bool SetText(std::string_view key, std::string_view value);
    // Removing a key that holds nothing is allowed.
    bool Delete(std::string_view key);

    // The notices added since the last call, each kind once, oldest first.
    std::vector<StoreNotice> TakeNotices();
    void AddNotice(StoreNotice notice);

  private:
    std::vector<StoreNotice> _notices;
};

}  // namespace engine
