/*
 * Hands out and takes back the slots behind object ids: construction reuses the most recently
 * freed slot or appends one, and destruction empties the slot but keeps its generation.
 */
#include "engine/core/Object.h"

#include <cassert>

namespace engine {
namespace {

// Main thread only, like everything in the scene.
struct Table {
    std::vector<uint32_t> freeList;
    size_t live = 0;
};

Table& table() {
    static Table t;
    return t;
}

}  // namespace

Object::Object() {
    Table& t = table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(_slots.size());
        _slots.push_back({});
    }
    IdSlot& s = _slots[index];
    // Each reuse raises the generation; at 4294967295 it wraps to 1, skipping the 0 that marks an
    // empty id.
    s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
    s.object = this;
    _id = {index, s.generation};
    ++t.live;
}

Object::~Object() {
    Table& t = table();
    IdSlot& s = _slots[_id.index];
    assert(s.object == this);
    s.object = nullptr;
    t.freeList.push_back(_id.index);
    --t.live;
}

size_t Object::LiveCount() {
    return table().live;
}

}  // namespace engine
