/*
 * Builds a timeline out of pool nodes: the sequence, its parts and its callbacks are all nodes of
 * one scene's TweenPool, linked by index. Each adding call first checks that the handles involved
 * are still active, then passes their indices to the pool and returns the sequence for chaining.
 * On a dead sequence these calls change nothing.
 */
#include "engine/motion/Sequence.h"

#include <cassert>

#include "engine/motion/TweenPool.h"
#include "engine/motion/Tweens.h"

namespace engine {

Sequence Sequence::Create() {
    Tweens& system = Tweens::ForActiveScene();
    const uint32_t i = system.pool().Create(TweenKind::Sequence, nullptr);
    return Sequence(system.serial(), i, system.pool().node(i).generation);
}

TweenPool* Sequence::PoolWith(const TweenHandle& part) const {
    TweenPool* p = pool();
    if (!p || !IsActive() || !part.IsActive()) return nullptr;
    // An index means something only within its own pool, so a part from another scene is refused
    // even where the assert is compiled out.
    assert(part._system == _system && "a sequence takes parts of its own scene only");
    return part._system == _system ? p : nullptr;
}

Sequence& Sequence::Append(const TweenHandle& part) {
    if (TweenPool* p = PoolWith(part)) p->Append(_index, part._index);
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& part) {
    if (TweenPool* p = PoolWith(part)) p->Join(_index, part._index);
    return *this;
}

Sequence& Sequence::Insert(float seconds, const TweenHandle& part) {
    if (TweenPool* p = PoolWith(part)) p->Insert(_index, seconds, part._index);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (IsActive()) pool()->AppendInterval(_index, seconds);
    return *this;
}

Sequence& Sequence::InsertCallbackAt(float seconds, TweenCallback callback) {
    TweenPool* p = pool();
    if (!p || !IsActive()) return *this;
    const uint32_t i = p->Create(TweenKind::Callback, nullptr);
    p->extra(i).onComplete = std::move(callback);
    p->node(i).flags |= TweenNode::HasComplete;
    // A negative time means the end of the timeline. InsertCallback raises its own negative times
    // to 0, so only AppendCallback takes this branch.
    if (seconds < 0.0f)
        p->Append(_index, i);
    else
        p->Insert(_index, seconds, i);
    return *this;
}

Sequence::operator Tween() const {
    return Tween(_system, _index, _generation);
}

}  // namespace engine
