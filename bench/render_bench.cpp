// Drawing one frame of a level at 720 x 1280 with Mesa's software renderer, each frame
// finished with glFinish: the median and 99th-percentile frame times as fractions of the
// 16.7 ms budget of 60 fps, the draw calls, and the heap allocations of a steady frame.
//
// The level is the game scene with a level of the size the game draws: an island with a
// queue of jointed people, a train of wagons, coins, the sea and the sky.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"

#include "CountingAllocator.h"

namespace {

using engine::Color;
using engine::PrimitiveType;

std::shared_ptr<engine::Material> Toon(Color c, float outline = 0.0f, float gloss = 0.0f) {
    auto m = std::make_shared<engine::Material>();
    m->shader = "Toon";
    m->SetColor("_Color", c);
    if (outline > 0) {
        m->SetFloat("_OutlineWidth", outline);
        m->SetColor("_OutlineColor", {0.1f, 0.1f, 0.15f, 1});
        m->SetColor("_ColorDimCurve", {c.r * 0.6f, c.g * 0.6f, c.b * 0.7f, 1});
    }
    if (gloss > 0) m->SetFloat("_Glossiness", gloss);
    return m;
}

engine::MeshRenderer* Part(engine::Scene& scene, engine::GameObject* parent, PrimitiveType type,
                           glm::vec3 size, glm::vec3 at,
                           const std::shared_ptr<engine::Material>& m) {
    engine::GameObject* go = scene.CreateGameObject("Part", parent);
    go->transform().localPosition = at;
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->mesh.primitive = type;
    r->mesh.size = size;
    r->mesh.segments = 16;
    r->materials = {engine::Asset<engine::Material>("", m)};
    return r;
}

void BuildLevel(engine::Scene& scene) {
    engine::GameObject* cam = scene.FindWithTag("MainCamera");
    if (!cam) {
        cam = scene.CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
    }
    if (!cam->GetComponent<engine::Camera>()) cam->AddComponent<engine::Camera>();
    cam->transform().localPosition = {6, 9, -11};
    cam->transform().SetLocalEulerAngles({32, -28, 0});
    if (!scene.Find("Directional Light"))
        scene.CreateGameObject("Sun")
            ->AddComponent<engine::Light>()
            ->transform()
            .SetLocalEulerAngles({50, -30, 0});

    engine::GameObject* level = scene.CreateGameObject("Level");
    auto sea = Toon({0.2f, 0.55f, 0.8f, 1});
    auto sky = std::make_shared<engine::Material>();
    sky->shader = "Unlit";
    sky->SetColor("_Color", {0.6f, 0.8f, 1, 1});
    Part(scene, level, PrimitiveType::Plane, {400, 1, 400}, {0, -2, 0}, sea);
    Part(scene, level, PrimitiveType::Sphere, {600, 600, 600}, {0, 0, 0}, sky)->mesh.segments = 32;
    auto grass = Toon({0.45f, 0.8f, 0.35f, 1}), rock = Toon({0.6f, 0.5f, 0.4f, 1});
    Part(scene, level, PrimitiveType::Cylinder, {14, 1, 30}, {-4, -0.5f, 0}, grass)->mesh.segments =
        40;
    Part(scene, level, PrimitiveType::Cylinder, {13, 3, 29}, {-4, -2.5f, 0}, rock)->mesh.segments =
        40;
    // Rails and sleepers.
    auto steel = Toon({0.5f, 0.5f, 0.55f, 1}), wood = Toon({0.5f, 0.32f, 0.2f, 1});
    for (float x : {3.3f, 4.7f})
        Part(scene, level, PrimitiveType::Box, {0.12f, 0.15f, 80}, {x, 0, 0}, steel);
    for (int i = 0; i < 40; ++i)
        Part(scene, level, PrimitiveType::Box, {2.2f, 0.1f, 0.4f}, {4, -0.1f, -40.0f + 2.0f * i},
             wood);
    // The train: safe, trap and kill wagons with wheels.
    const Color kinds[] = {{0.3f, 0.8f, 0.4f, 1}, {0.95f, 0.75f, 0.2f, 1}, {0.9f, 0.25f, 0.25f, 1}};
    auto wheel = Toon({0.15f, 0.15f, 0.18f, 1});
    for (int w = 0; w < 8; ++w) {
        engine::GameObject* wagon = scene.CreateGameObject("Wagon", level);
        wagon->transform().localPosition = {4, 0.6f, -14.0f + 4.2f * w};
        auto body = Toon(kinds[w % 3], 0.04f);
        Part(scene, wagon, PrimitiveType::Box, {2, 1, 3.8f}, {0, 0.5f, 0}, body);
        Part(scene, wagon, PrimitiveType::Box, {2.1f, 0.15f, 3.9f}, {0, 1.05f, 0}, body);
        for (float z : {-1.3f, 1.3f})
            for (float x : {-1.0f, 1.0f})
                Part(scene, wagon, PrimitiveType::Cylinder, {0.6f, 0.2f, 0.6f}, {x, -0.1f, z},
                     wheel)
                    ->transform()
                    .SetLocalEulerAngles({0, 0, 90});
    }
    // The queue: twelve people of eleven parts each, sharing their materials as the game's
    // do until one is greyed out.
    auto skin = Toon({0.95f, 0.35f, 0.3f, 1}, 0.03f);
    auto face = Toon({1, 0.85f, 0.7f, 1}, 0.03f);
    for (int p = 0; p < 12; ++p) {
        engine::GameObject* person = scene.CreateGameObject("Person", level);
        person->transform().localPosition = {-2.0f - (p % 2) * 0.8f, 0, -10.0f + 1.4f * p};
        Part(scene, person, PrimitiveType::Capsule, {0.6f, 1.0f, 0.45f}, {0, 1.1f, 0}, skin);
        Part(scene, person, PrimitiveType::Sphere, {0.55f, 0.55f, 0.55f}, {0, 1.9f, 0}, face);
        for (float side : {-1.0f, 1.0f}) {
            Part(scene, person, PrimitiveType::Capsule, {0.18f, 0.6f, 0.18f},
                 {side * 0.4f, 1.2f, 0}, skin);
            Part(scene, person, PrimitiveType::Capsule, {0.16f, 0.5f, 0.16f},
                 {side * 0.45f, 0.8f, 0}, face);
            Part(scene, person, PrimitiveType::Capsule, {0.22f, 0.6f, 0.22f},
                 {side * 0.15f, 0.45f, 0}, skin);
            Part(scene, person, PrimitiveType::Box, {0.22f, 0.12f, 0.35f},
                 {side * 0.15f, 0.06f, 0.05f}, wheel);
        }
        Part(scene, person, PrimitiveType::Cylinder, {0.5f, 0.3f, 0.5f}, {0, 2.25f, 0}, wood);
    }
    // Coins over the wagons.
    auto gold = Toon({1, 0.8f, 0.2f, 1}, 0.02f, 0.8f);
    for (int c = 0; c < 10; ++c)
        Part(scene, level, PrimitiveType::Cylinder, {0.6f, 0.1f, 0.6f},
             {4, 2.5f, -12.0f + 3.0f * c}, gold)
            ->transform()
            .SetLocalEulerAngles({90, 0, 0});
    // Confetti in the air.
    auto* confetti =
        scene.CreateGameObject("Confetti", level)->AddComponent<engine::ParticleSystem>();
    confetti->transform().localPosition = {0, 2, 0};
    confetti->burstCount = 120;
    confetti->lifetime = 1000;
    confetti->Play();
}

void BM_RenderLevelFrame(benchmark::State& state) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    engine::WindowSettings settings;
    settings.hidden = true;
    std::string error;
    auto window = engine::Window::Open(settings, error);
    if (!window) {
        state.SkipWithError(("no GLES 3 context: " + error).c_str());
        return;
    }
    engine::Scene scene;
    try {
        engine::SceneLoader::Load(scene, "Scenes/Game");
    } catch (const std::exception&) {
        // The level alone still measures the renderer.
    }
    for (int i = 0; i < 30; ++i)
        scene.Tick(1.0 / 60);
    BuildLevel(scene);
    engine::SceneRenderer renderer;
    renderer.SetPictureSize({int(state.range(0)), int(state.range(1))});
    for (int i = 0; i < 10; ++i) {  // warm: uploads, programs, glyphs
        renderer.Advance(scene, 1.0f / 60);
        renderer.Render(scene);
        renderer.Finish();
    }
    std::vector<double> times;
    times.reserve(1 << 16);
    long long before = bench::allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        renderer.Advance(scene, 1.0f / 60);
        renderer.Render(scene);
        renderer.Finish();
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (times.size() < times.capacity()) times.push_back(seconds);
        ++frames;
    }
    long long allocations = bench::allocations.load() - before;
    std::sort(times.begin(), times.end());
    auto at = [&](double q) {
        return times.empty() ? 0.0 : times[size_t(q * double(times.size() - 1))];
    };
    const double budget = 1.0 / 60.0;
    state.counters["median_of_budget"] = at(0.5) / budget;
    state.counters["p99_of_budget"] = at(0.99) / budget;
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["objects"] = renderer.stats().objects;
    state.counters["triangles"] = renderer.stats().triangles;
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
    state.SetLabel(window->rendererName());
}
// The phone's size, and a quarter of it to tell fill cost from per-draw cost.
BENCHMARK(BM_RenderLevelFrame)
    ->Args({720, 1280})
    ->Args({360, 640})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
