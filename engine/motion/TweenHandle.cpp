/*
 * Turns a weak handle into calls on the pool that holds its animation. Each call looks up the pool
 * by serial number and the node by index and generation, so a stale handle finds null. Control
 * calls go on to the pool, which puts completing or restarting off while the animation is being
 * stepped; settings go into the node or its extra data.
 */
#include "engine/motion/TweenHandle.h"

#include <algorithm>
#include <cassert>

#include "engine/motion/TweenPool.h"
#include "engine/motion/Tweens.h"

namespace engine {

using Flag = TweenNode::Flag;

TweenPool* TweenHandle::pool() const {
    if (_system == 0) return nullptr;
    Tweens* system = Tweens::FromSerial(_system);
    return system ? &system->pool() : nullptr;
}

TweenNode* TweenHandle::node() const {
    TweenPool* p = pool();
    return p ? p->Find(_index, _generation) : nullptr;
}

// Find still returns a killed node until a step releases it, so IsAlive is asked too; it also
// checks the parents, so a part reads as dead once its sequence is.
bool TweenHandle::IsActive() const {
    TweenPool* p = pool();
    return p && p->Find(_index, _generation) && p->IsAlive(_index);
}

void TweenHandle::Kill(bool complete) {
    if (IsActive()) pool()->Kill(_index, complete);
}

void TweenHandle::Complete() {
    if (IsActive()) pool()->Complete(_index);
}

void TweenHandle::Restart() {
    if (IsActive()) pool()->Restart(_index);
}

float TweenHandle::loopFraction() const {
    const TweenNode* n = node();
    return n ? n->fraction : 0.0f;
}

int TweenHandle::completedLoops() const {
    const TweenNode* n = node();
    return n ? n->completedLoops : 0;
}

float TweenHandle::duration() const {
    return IsActive() ? static_cast<float>(pool()->LoopLength(_index)) : 0.0f;
}

void TweenHandle::ApplyEase(Ease ease) const {
    if (TweenNode* n = node()) n->ease = ease;
}

void TweenHandle::ApplyDelay(float seconds) const {
    if (TweenNode* n = node()) n->delay = std::max(0.0f, seconds);
}

void TweenHandle::ApplyLoops(int loops, LoopType type) const {
    if (TweenNode* n = node()) {
        assert((loops >= 0 || !(n->flags & Flag::Child)) &&
               "a part of a sequence cannot loop endlessly");
        // Any negative count means endless: -5 becomes -1, 0 becomes 1 and 3 stays 3.
        n->loops = loops < 0 ? -1 : std::max(1, loops);
        n->loopType = type;
    }
}

void TweenHandle::ApplyId(std::string_view id) const {
    // Token 0 means no id, as InternId counts from 1.
    if (node()) pool()->extra(_index).id = id.empty() ? 0 : pool()->InternId(id);
}

void TweenHandle::ApplyRelative(bool relative) const {
    if (TweenNode* n = node()) {
        if (relative)
            n->flags |= Flag::Relative;
        else
            n->flags &= ~Flag::Relative;
    }
}

void TweenHandle::ApplyFrom(const glm::vec4& packed, bool eulerDegrees) const {
    if (node()) pool()->SetFrom(_index, packed, eulerDegrees);
}

void TweenHandle::ApplyCallback(Event event, TweenCallback callback) const {
    TweenNode* n = node();
    if (!n) return;
    TweenExtra& x = pool()->extra(_index);
    // Read before the moves below, which may empty the callback.
    const bool set = static_cast<bool>(callback);
    uint16_t bit = 0;
    switch (event) {
        case Event::Update:
            x.onUpdate = std::move(callback);
            bit = Flag::HasUpdate;
            break;
        case Event::LoopComplete:
            x.onLoopComplete = std::move(callback);
            bit = Flag::HasLoop;
            break;
        case Event::Complete:
            x.onComplete = std::move(callback);
            bit = Flag::HasComplete;
            break;
    }
    // Run moves a callback out while it runs and puts it back only if the slot is empty and this
    // bit still set, so clearing the bit lets a callback remove itself.
    if (set)
        n->flags |= bit;
    else
        n->flags &= ~bit;
}

}  // namespace engine
