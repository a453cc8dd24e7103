#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Identifies an object for weak lookups: a slot index and the generation of the slot.
// A slot is reused after its object dies, with a new generation, so an old id never
// resolves to the newcomer.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 is never handed out: the empty id
    bool IsEmpty() const { return generation == 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

// Base of everything a Ref can point at: game objects and components.
class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return _id; }

    // The live object with this id, or nullptr once it was destroyed. Inline: every handle
    // and every running animation resolves its target each frame.
    static Object* Resolve(ObjectId id) {
        if (id.IsEmpty() || id.index >= _slots.size()) return nullptr;
        const IdSlot& s = _slots[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    // Number of live objects; tests use it to see that nothing leaks.
    static size_t LiveCount();

  private:
    struct IdSlot {
        Object* object = nullptr;
        uint32_t generation = 0;
    };
    // Main thread only, like everything in the scene. Constant-initialised, so objects made
    // by static initialisers find it ready.
    static inline std::vector<IdSlot> _slots;

    ObjectId _id;
};

}  // namespace engine
