#pragma once

#include <utility>

#include "engine/motion/Tween.h"

namespace engine {

// Animations played on one timeline; itself an animation with a delay, loops, an id and
// callbacks (its ease is not used). Parts are added in the frame the sequence is made, from
// animations made in that frame and not yet in a sequence; they leave the top level and follow the
// sequence. Parts cannot loop endlessly. In a long frame every part reached is played to its end in
// order of start, so the timeline never drifts. A restart loop puts every part back to
// the values it started from; a yoyo loop plays the timeline backwards.
//
//   Sequence s = Sequence::Create();
//   s.Append(Tween::LocalMoveY(finger, -60, 0.5f)).Join(Tween::Scale(finger, 1.15f, 0.5f))
//       .AppendInterval(0.375f).AppendCallback([] { ... });
//   s.SetLoops(-1).SetId("HoldToPlayAnimSeq");
class Sequence : public TweenSettings<Sequence> {
  public:
    Sequence() = default;

    // An empty sequence in the active scene, starting now.
    static Sequence Create();

    // After everything added so far.
    Sequence& Append(const TweenHandle& part);
    // At the start of the part added last (with it).
    Sequence& Join(const TweenHandle& part);
    // At `seconds` from the sequence's start.
    Sequence& Insert(float seconds, const TweenHandle& part);
    Sequence& AppendInterval(float seconds);
    template <class F>
    Sequence& AppendCallback(F&& f) {
        return InsertCallbackAt(-1.0f, Wrap(std::forward<F>(f)));
    }
    template <class F>
    Sequence& InsertCallback(float seconds, F&& f) {
        return InsertCallbackAt(seconds < 0.0f ? 0.0f : seconds, Wrap(std::forward<F>(f)));
    }

    // The sequence as a plain animation handle (to put it into another sequence).
    operator Tween() const;

  private:
    Sequence(uint32_t system, uint32_t index, uint32_t generation)
        : TweenSettings<Sequence>(system, index, generation) {}
    // seconds < 0: at the end.
    Sequence& InsertCallbackAt(float seconds, TweenCallback callback);
    // The pool when both this sequence and the part are alive, else null.
    TweenPool* PoolWith(const TweenHandle& part) const;
    template <class F>
    static TweenCallback Wrap(F&& f) {
        return TweenCallback([g = std::forward<F>(f)](TweenHandle) mutable { g(); });
    }
};

}  // namespace engine
