// Sampling the characters' animations: 200 figures on the game's controller and clips,
// each frame through the scene's animation step, with the time per character and the heap
// allocations of a steady frame (there should be none).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CountingAllocator.h"
#include "engine/animation/AnimationEvent.h"
#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace {

constexpr int kCharacters = 200;
constexpr double kFrame = 1.0 / 60.0;

// Takes the footstep events as the game's controller does, without leaving prints.
class Steps : public engine::Behaviour, public engine::AnimationEventReceiver {
  public:
    long long count = 0;
    void OnAnimationEvent(const engine::AnimationEvent& e) override {
        if (e.functionName == "FeetTouch") ++count;
    }
};

// The figure's joints, named as the model names them.
engine::Animator* MakeFigure(engine::Scene& scene, int i) {
    engine::GameObject* root = scene.CreateGameObject("Person" + std::to_string(i));
    root->transform().localPosition = {float(i % 20), 0.0f, float(i / 20)};
    engine::GameObject* hips = scene.CreateGameObject("Hips", root);
    scene.CreateGameObject("LegL", hips);
    scene.CreateGameObject("LegR", hips);
    engine::GameObject* spine = scene.CreateGameObject("Spine", hips);
    scene.CreateGameObject("Head", spine);
    scene.CreateGameObject("ArmL", spine);
    scene.CreateGameObject("ArmR", spine);
    root->AddComponent<Steps>();
    auto* a = root->AddComponent<engine::Animator>();
    a->SetController(engine::AnimatorController::Load("Animations/Character"));
    a->applyRootMotion = i % 2 == 0;
    return a;
}

const char* const kStates[] = {"Running", "Idle", "Dance1", "Dance3", "Jump", "Death2"};

// Seconds of frame per character (shown with an SI prefix: "1.5u" is 1.5 us) and the heap
// allocations of a frame.
void Report(benchmark::State& state, long long frames, long long allocs) {
    state.counters["per_character"] = benchmark::Counter(
        double(frames) * kCharacters, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = double(allocs) / double(std::max(1LL, frames));
}

// Every character runs: sampling, footstep events and root motion on half of them.
void BM_SampleRunning(benchmark::State& state) {
    engine::Scene scene;
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < kCharacters; ++i) {
        animators.push_back(MakeFigure(scene, i));
        animators.back()->Play("Running", 0, float(i % 10) / 10.0f);
    }
    for (int i = 0; i < 30; ++i)
        scene.Tick(kFrame);
    long long frames = 0;
    const long long before = bench::allocations.load();
    for (auto _ : state) {
        scene.Tick(kFrame);
        ++frames;
    }
    Report(state, frames, bench::allocations.load() - before);
}
BENCHMARK(BM_SampleRunning);

// The same while each character is sent to another state every half second, so that a
// twelfth of them is blending at any time.
void BM_SampleWithTransitions(benchmark::State& state) {
    engine::Scene scene;
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < kCharacters; ++i)
        animators.push_back(MakeFigure(scene, i));
    for (int i = 0; i < 30; ++i)
        scene.Tick(kFrame);
    long long frames = 0;
    const long long before = bench::allocations.load();
    for (auto _ : state) {
        for (int i = int(frames % 30); i < kCharacters; i += 30)
            animators[size_t(i)]->SetTrigger(kStates[(frames / 30 + i) % 6]);
        scene.Tick(kFrame);
        ++frames;
    }
    Report(state, frames, bench::allocations.load() - before);
}
BENCHMARK(BM_SampleWithTransitions);

}  // namespace

BENCHMARK_MAIN();
