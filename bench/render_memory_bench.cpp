// What the renderer keeps and uploads as a run goes on, with Mesa's software renderer:
// - levels of sliced objects: each level cuts balls (and their pieces again), draws a frame
//   and then drops all of it; the heap still held per level after the run tells whether the
//   pieces and their GPU copies go with the level, and the meshes the GPU and the library
//   still hold at the end, with the level gone, should be those of an empty scene;
// - text with one glyph the atlas has not seen in each frame, against the same text with
//   none: the cost of bringing a new glyph to the GPU.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <string>

#include "Smoke.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/UiPass.h"
#include "engine/render/Window.h"
#include "engine/slicing/SliceableBase.h"
#include "engine/ui/Font.h"

namespace {

// The bare cut, without the game's piece tweens, whose delays the few ticks of a level
// here would never see out.
class CrateSliceable : public engine::SliceableBase {
  public:
    static void Describe(engine::SchemaBuilder<CrateSliceable>& s) { DescribeBase(s); }
};
RAILLEAP_COMPONENT(CrateSliceable);

std::unique_ptr<engine::Window> OpenHidden() {
    engine::WindowSettings settings;
    settings.hidden = true;
    std::string error;
    return engine::Window::Open(settings, error);
}

double HeapBytes() {
    return double(mallinfo2().uordblks);
}

void Level(engine::Scene& scene, engine::SceneRenderer& renderer) {
    for (int i = 0; i < 12; ++i) {
        engine::GameObject* go = scene.CreateGameObject("Crate");
        go->transform().localPosition = {float(i % 4) * 1.5f - 2.25f, float(i / 4) * 1.5f - 1.5f,
                                         0};
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->mesh.primitive = engine::PrimitiveType::Sphere;
        auto* s = go->AddComponent<CrateSliceable>();
        engine::SliceResult first;
        s->Slice(engine::Plane::FromPointNormal(go->transform().position(), {0.3f, 1, 0.2f}),
                 [&](const engine::SliceResult& result) { first = result; });
        if (first.sliced)
            for (engine::GameObject* piece : {first.negative.get(), first.positive.get()})
                if (piece)
                    piece->GetComponent<CrateSliceable>()->Slice(
                        engine::Plane::FromPointNormal(piece->transform().position(), {1, 0, 0}));
    }
    scene.Tick(1.0 / 60.0);
    renderer.Render(scene);
    renderer.Finish();
    for (auto& root : scene.roots())
        if (root->name == "Crate") scene.Destroy(root.get());
    scene.Tick(1.0 / 60.0);
    renderer.Render(scene);
    renderer.Finish();
}

void BM_SlicedLevelsHeapHeld(benchmark::State& state) {
    auto window = OpenHidden();
    if (!window) {
        state.SkipWithError("no GLES 3 context");
        return;
    }
    engine::SceneRenderer renderer;
    renderer.SetPictureSize({360, 640});
    engine::Scene scene;
    engine::GameObject* cam = scene.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().localPosition = {0, 0, -10};
    cam->AddComponent<engine::Camera>();
    Level(scene, renderer);  // programs, primitives and pools made once
    double before = HeapBytes();
    long long levels = 0;
    for (auto _ : state) {
        Level(scene, renderer);
        ++levels;
    }
    state.counters["heapHeldPerLevelKB"] = (HeapBytes() - before) / 1024.0 / double(levels);
    state.counters["heapHeldKB"] = (HeapBytes() - before) / 1024.0;
    state.counters["gpuMeshes"] = double(renderer.meshesOnGpu());
    state.counters["libraryMeshes"] = double(engine::MeshLibrary::MeshCount());
}
BENCHMARK(BM_SlicedLevelsHeapHeld)->Iterations(bench::Runs(200))->Unit(benchmark::kMillisecond);

void TextFrames(benchmark::State& state, bool newGlyphs) {
    auto window = OpenHidden();
    std::string error;
    auto font = engine::Font::Load(engine::Font::DefaultPath(), error);
    if (!window || !font) {
        state.SkipWithError("no GLES 3 context or no font");
        return;
    }
    engine::SceneRenderer renderer;
    renderer.SetPictureSize({720, 1280});
    engine::Scene scene;
    engine::UiPass& ui = renderer.ui();
    const std::string label = "Level 3  Coins 120";
    // Code points and sizes, one pair a frame, none seen before within the run.
    uint32_t codepoint = 0x21;
    int size = 14;
    for (auto _ : state) {
        renderer.Render(scene);
        ui.Begin({720, 1280});
        ui.DrawText(*font, label, {40, 1200}, 48, {1, 1, 1, 1});
        if (newGlyphs) {
            std::string one;
            one += char(codepoint);
            ui.DrawText(*font, one, {40, 1100}, float(size), {1, 1, 1, 1});
            if (++codepoint == 0x7F) {
                codepoint = 0x21;
                ++size;
            }
        }
        ui.End();
        renderer.Finish();
    }
}

void BM_TextFrameSteady(benchmark::State& state) {
    TextFrames(state, false);
}
BENCHMARK(BM_TextFrameSteady)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(bench::Runs(2000))
    ->Repetitions(bench::Runs(5))
    ->ReportAggregatesOnly(true);

void BM_TextFrameWithANewGlyph(benchmark::State& state) {
    TextFrames(state, true);
}
BENCHMARK(BM_TextFrameWithANewGlyph)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(bench::Runs(2000))
    ->Repetitions(bench::Runs(5))
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
