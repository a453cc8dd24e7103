#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/motion/TweenHandle.h"
#include "engine/render/Renderer.h"
#include "game/core/DuoBehaviour.h"

namespace engine {
class Material;
}

namespace game {

// A radial progress ring over a character: its material's "_Arc2" is the drawn angle in
// degrees (360 at rest). Hidden and at scale 0 except between StartProgress and the end of
// its last pass or EndProgress.
class ProgressController : public DuoBehaviour {
  public:
    static constexpr const char* ArcProperty = "_Arc2";

    engine::Ref<engine::Renderer> spriteRenderer;
    // The renderer's own copy of its material, taken when started.
    engine::Material* fillMaterial = nullptr;

    static void Describe(engine::SchemaBuilder<ProgressController>& s);

    // Shows the ring and runs "_Arc2" from `from` to `to` over duration seconds, linearly,
    // repeatTimes passes in a row (0 counts as one, -1 without end), each from `from` again.
    // doWhenEveryRepeatFinish runs after each pass, doWhenAllFinish after the last; then the
    // ring is hidden at rest. Either action may be empty.
    void StartProgress(float duration, float from, float to, std::function<void()> doWhenAllFinish,
                       std::function<void()> doWhenEveryRepeatFinish, int repeatTimes);
    // Hides a shown ring without running doWhenAllFinish; nothing for a hidden ring.
    void EndProgress();

    float arc() const;

    void Start() override;

  private:
    engine::Material* Fill();
    void SetArc(float degrees);
    void Rest();

    std::function<void()> _whenAll, _whenEach;
    engine::TweenHandle _arcTween;
};

}  // namespace game
