// The cost of the value-animation library: stepping many running animations of each kind
// the game makes (a float, a local move of a vector, a rotation, a colour), and making
// and finishing many in one frame. Each kind runs beside its floor, the engine's own
// arithmetic over plain arrays with nothing around it, and beside Debian's tweeny (a
// peer) doing its nearest equivalent. The kinds with a target have a second floor that
// writes into the same transforms and images the engine writes. Allocations are counted
// by replacing the global operator new.
#include <benchmark/benchmark.h>

#include <tweeny/tweeny.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/motion/Tween.h"
#include "engine/motion/Tweens.h"
#include "engine/ui/Image.h"

#include "CountingAllocator.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kDuration = 1.0f;
constexpr int kWarmFrames = 90;  // every animation begun
const glm::vec3 kMoveTo{3.0f, 1.5f, -2.0f};
const glm::vec3 kTurnTo{20.0f, -171.0f, 5.0f};  // Euler degrees
const engine::Color kColourTo = engine::Color::Red();

// Start times spread over one loop, so the animations are at every phase at once.
float Offset(int i, int count) {
    return kDuration * static_cast<float>(i) / static_cast<float>(count);
}

void Report(benchmark::State& state, long long frames, long long items, long long allocs) {
    state.counters["ns_per_item"] = benchmark::Counter(
        static_cast<double>(items), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / std::max(1LL, frames);
}

// ---- the engine --------------------------------------------------------------------

// The animation step alone, with the clock moved as the scene moves it: the frame's
// other work is not the library's.
template <class Make>
void RunEngine(benchmark::State& state, Make make) {
    const int count = static_cast<int>(state.range(0));
    engine::Scene scene;
    engine::Tweens& tweens = scene.System<engine::Tweens>();
    make(scene, count);
    auto step = [&] {
        scene.clock().time += kFrame;
        tweens.AnimationStep();
    };
    for (int i = 0; i < kWarmFrames; ++i)
        step();
    const long long before = bench::allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        step();
        ++frames;
    }
    Report(state, frames, frames * count, bench::allocations.load() - before);
    if (tweens.runningCount() != static_cast<size_t>(count)) state.SkipWithError("ended early");
}

// Each endless, restarting, with the default ease, started at a spread of delays.
template <class Make>
void Endless(Make make, int count) {
    for (int i = 0; i < count; ++i)
        make(i).SetLoops(-1).SetDelay(Offset(i, count));
}

std::vector<engine::Transform*> Objects(engine::Scene& scene, int count) {
    std::vector<engine::Transform*> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out.push_back(&scene.CreateGameObject("o")->transform());
    return out;
}

// Floats of an array, through a getter and a setter with no target object.
void BM_Float_Engine(benchmark::State& state) {
    std::vector<float> values(state.range(0));
    RunEngine(state, [&](engine::Scene&, int count) {
        Endless(
            [&](int i) {
                float* v = &values[i];
                return engine::Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f,
                                         kDuration)
                    .From(0.0f);
            },
            count);
    });
    benchmark::DoNotOptimize(values.data());
}

void BM_LocalMove_Engine(benchmark::State& state) {
    RunEngine(state, [](engine::Scene& scene, int count) {
        auto objects = Objects(scene, count);
        Endless([&](int i) { return engine::Tween::LocalMove(*objects[i], kMoveTo, kDuration); },
                count);
    });
}

// The turn the game makes: a world rotation given in Euler degrees, the shortest way.
void BM_Rotate_Engine(benchmark::State& state) {
    RunEngine(state, [](engine::Scene& scene, int count) {
        auto objects = Objects(scene, count);
        Endless([&](int i) { return engine::Tween::Rotate(*objects[i], kTurnTo, kDuration); },
                count);
    });
}

std::vector<engine::Image*> Images(engine::Scene& scene, int count) {
    std::vector<engine::Image*> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out.push_back(scene.CreateGameObject("o")->AddComponent<engine::Image>());
    return out;
}

// An image's colour, as the game turns a mark red.
void BM_Colour_Engine(benchmark::State& state) {
    RunEngine(state, [](engine::Scene& scene, int count) {
        const std::vector<engine::Image*> images = Images(scene, count);
        Endless(
            [&](int i) {
                return engine::Tween::To(
                    *images[i], [](engine::Image& im) { return im.color; },
                    [](engine::Image& im, engine::Color c) { im.color = c; }, kColourTo, kDuration);
            },
            count);
    });
}

// ---- the floors: the engine's arithmetic over plain arrays -------------------------

// Where an endless restarting animation stands at time t since it was made, and its
// default ease there: the engine's Time::Reached, loop location and EaseAt, op for op.
struct Timing {
    std::vector<double> start, length, inverse;
    std::vector<float> delay;
    explicit Timing(int count) : start(count), length(count), inverse(count), delay(count) {
        for (int i = 0; i < count; ++i) {
            length[i] = kDuration;
            inverse[i] = 1.0 / kDuration;
            delay[i] = Offset(i, count);
        }
    }
    [[gnu::always_inline]] bool Eased(int i, double now, float& eased) const {
        const double t = now - start[i];
        if (!(t >= delay[i] - 1e-6)) return false;
        const double local = t - delay[i];
        const double len = length[i], inv = inverse[i];
        if (len <= 0.0) {
            eased = 1.0f;
            return true;
        }
        const long long k = local > 0.0 ? static_cast<long long>((local + 1e-6) * inv) : 0;
        const double phase = std::clamp(local - static_cast<double>(k) * len, 0.0, len);
        const float f = static_cast<float>(std::min(1.0, phase * inv));
        eased = !(f > 0.0f) ? 0.0f : f >= 1.0f ? 1.0f : f * (2.0f - f);
        return true;
    }
};

template <class V>
V Lerp(const V& a, const V& b, float t) {
    return a * (1.0f - t) + b * t;
}

template <class Apply>
void RunFloor(benchmark::State& state, Apply apply) {
    const int count = static_cast<int>(state.range(0));
    Timing timing(count);
    double now = kWarmFrames * kFrame;
    long long frames = 0;
    for (auto _ : state) {
        now += kFrame;
        for (int i = 0; i < count; ++i) {
            float e;
            if (timing.Eased(i, now, e)) apply(i, e);
        }
        benchmark::ClobberMemory();
        ++frames;
    }
    Report(state, frames, frames * count, 0);
}

void BM_Float_Floor(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<float> from(count, 0.0f), to(count, 1.0f), values(count);
    RunFloor(state, [&](int i, float e) { values[i] = Lerp(from[i], to[i], e); });
    benchmark::DoNotOptimize(values.data());
}

// The engine carries every value as four lanes.
void BM_LocalMove_Floor(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<glm::vec4> from(count, glm::vec4(0.0f)), to(count, glm::vec4(kMoveTo, 0.0f));
    std::vector<glm::vec3> positions(count);
    RunFloor(state, [&](int i, float e) { positions[i] = glm::vec3(Lerp(from[i], to[i], e)); });
    benchmark::DoNotOptimize(positions.data());
}

// The floors "OnObjects" write where the engine writes, into the transforms and images of
// a scene made as the engine's benchmark makes it: the same work, beside the floors that
// write into plain arrays.
void BM_LocalMove_FloorOnObjects(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Scene scene;
    const std::vector<engine::Transform*> objects = Objects(scene, count);
    std::vector<glm::vec4> from(count, glm::vec4(0.0f)), to(count, glm::vec4(kMoveTo, 0.0f));
    RunFloor(state, [&](int i, float e) {
        objects[i]->localPosition = glm::vec3(Lerp(from[i], to[i], e));
    });
}

// The engine's polynomials for the sine and cosine of a rotation's step.
[[gnu::always_inline]] inline void SinCosOfTurn(float x, float& s, float& c) {
    const float x2 = x * x;
    s = x * (1.0f + x2 * (-0.166666567f +
                          x2 * (0.00833301712f + x2 * (-0.000198066147f + x2 * 2.60005481e-06f))));
    c = 1.0f +
        x2 * (-0.499999315f + x2 * (0.0416639894f + x2 * (-0.00138559274f + x2 * 2.31943868e-05f)));
}

// A slerp with its angle and the rotation at right angles to the start worked out once,
// as the engine does when a rotation begins: a sine and a cosine of the part turned per
// step.
template <class Write>
void RunRotateFloor(benchmark::State& state, Write write) {
    const int count = static_cast<int>(state.range(0));
    const glm::quat turn = engine::Transform::FromEuler(kTurnTo);
    const glm::vec4 start(0.0f, 0.0f, 0.0f, 1.0f), end(turn.x, turn.y, turn.z, turn.w);
    const float angle = std::acos(glm::dot(start, end));
    std::vector<glm::vec4> from(count, start), to(count, end),
        across(count, (end - start * std::cos(angle)) / std::sin(angle));
    std::vector<float> angles(count, angle);
    RunFloor(state, [&](int i, float e) {
        glm::vec4 q;
        if (e <= 0.0f) {
            q = from[i];
        } else if (e >= 1.0f) {
            q = to[i];
        } else if (angles[i] == 0.0f) {
            q = Lerp(from[i], across[i], e);
        } else {
            float s, c;
            SinCosOfTurn(e * angles[i], s, c);
            q = from[i] * c + across[i] * s;
        }
        write(i, glm::quat(q.w, q.x, q.y, q.z));
    });
}

void BM_Rotate_Floor(benchmark::State& state) {
    std::vector<glm::quat> rotations(state.range(0));
    RunRotateFloor(state, [&](int i, const glm::quat& q) { rotations[i] = q; });
    benchmark::DoNotOptimize(rotations.data());
}

// The engine's objects are roots, whose world rotation is their local one.
void BM_Rotate_FloorOnObjects(benchmark::State& state) {
    engine::Scene scene;
    const std::vector<engine::Transform*> objects = Objects(scene, state.range(0));
    RunRotateFloor(state, [&](int i, const glm::quat& q) { objects[i]->localRotation = q; });
}

template <class Write>
void RunColourFloor(benchmark::State& state, Write write) {
    const int count = static_cast<int>(state.range(0));
    std::vector<glm::vec4> from(count, glm::vec4(1.0f)),
        to(count, glm::vec4(kColourTo.r, kColourTo.g, kColourTo.b, kColourTo.a));
    RunFloor(state, [&](int i, float e) { write(i, Lerp(from[i], to[i], e)); });
}

void BM_Colour_Floor(benchmark::State& state) {
    std::vector<glm::vec4> colours(state.range(0));
    RunColourFloor(state, [&](int i, const glm::vec4& c) { colours[i] = c; });
    benchmark::DoNotOptimize(colours.data());
}

void BM_Colour_FloorOnObjects(benchmark::State& state) {
    engine::Scene scene;
    std::vector<engine::Image*> images = Images(scene, state.range(0));
    RunColourFloor(state, [&](int i, const glm::vec4& c) {
        images[i]->color = {c.x, c.y, c.z, c.w};
    });
}

// ---- the peer ------------------------------------------------------------------------

// tweeny steps in whole milliseconds and has no loops, so a tween at its end is sent back
// to its start.
template <class Tween, class Make, class Apply>
void RunTweeny(benchmark::State& state, Make make, Apply apply) {
    const int count = static_cast<int>(state.range(0));
    std::vector<Tween> tweens;
    tweens.reserve(count);
    for (int i = 0; i < count; ++i) {
        tweens.push_back(make().during(1000).via(tweeny::easing::quadraticOut));
        tweens.back().seek(static_cast<int32_t>(1000 * Offset(i, count)));
    }
    const long long before = bench::allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            Tween& t = tweens[i];
            if (t.progress() >= 1.0f) t.seek(0);
            apply(i, t.step(16));
        }
        benchmark::ClobberMemory();
        ++frames;
    }
    Report(state, frames, frames * count, bench::allocations.load() - before);
}

void BM_Float_Tweeny(benchmark::State& state) {
    std::vector<float> values(state.range(0));
    RunTweeny<tweeny::tween<float>>(
        state, [] { return tweeny::from(0.0f).to(1.0f); }, [&](int i, float v) { values[i] = v; });
    benchmark::DoNotOptimize(values.data());
}

void BM_LocalMove_Tweeny(benchmark::State& state) {
    std::vector<glm::vec3> positions(state.range(0));
    RunTweeny<tweeny::tween<float, float, float>>(
        state, [] { return tweeny::from(0.0f, 0.0f, 0.0f).to(kMoveTo.x, kMoveTo.y, kMoveTo.z); },
        [&](int i, const std::array<float, 3>& v) {
            positions[i] = {v[0], v[1], v[2]};
        });
    benchmark::DoNotOptimize(positions.data());
}

// tweeny has no rotations: it eases the Euler angles, turned into a rotation each step.
void BM_Rotate_Tweeny(benchmark::State& state) {
    std::vector<glm::quat> rotations(state.range(0));
    RunTweeny<tweeny::tween<float, float, float>>(
        state, [] { return tweeny::from(0.0f, 0.0f, 0.0f).to(kTurnTo.x, kTurnTo.y, kTurnTo.z); },
        [&](int i, const std::array<float, 3>& v) {
            rotations[i] = engine::Transform::FromEuler({v[0], v[1], v[2]});
        });
    benchmark::DoNotOptimize(rotations.data());
}

void BM_Colour_Tweeny(benchmark::State& state) {
    std::vector<glm::vec4> colours(state.range(0));
    RunTweeny<tweeny::tween<float, float, float, float>>(
        state,
        [] {
            return tweeny::from(1.0f, 1.0f, 1.0f, 1.0f)
                .to(kColourTo.r, kColourTo.g, kColourTo.b, kColourTo.a);
        },
        [&](int i, const std::array<float, 4>& v) {
            colours[i] = {v[0], v[1], v[2], v[3]};
        });
    benchmark::DoNotOptimize(colours.data());
}

// Side by side: each kind's engine, floor and peer, at the same count.
#define KIND(name)                                                            \
    BENCHMARK(BM_##name##_Engine)->Arg(10000)->Unit(benchmark::kMicrosecond); \
    BENCHMARK(BM_##name##_Floor)->Arg(10000)->Unit(benchmark::kMicrosecond);  \
    BENCHMARK(BM_##name##_Tweeny)->Arg(10000)->Unit(benchmark::kMicrosecond)
KIND(Float);
BENCHMARK(BM_Float_Engine)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Float_Floor)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Float_Tweeny)->Arg(100000)->Unit(benchmark::kMicrosecond);
KIND(LocalMove);
BENCHMARK(BM_LocalMove_FloorOnObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);
KIND(Rotate);
BENCHMARK(BM_Rotate_FloorOnObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);
KIND(Colour);
BENCHMARK(BM_Colour_FloorOnObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

// ---- making and finishing --------------------------------------------------------------

// Making `count` animations in a frame that all end in that frame's step.
void BM_CreateAndFinish(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Scene scene;
    std::vector<float> values(count);
    auto frame = [&] {
        for (int i = 0; i < count; ++i) {
            float* v = &values[i];
            engine::Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.0f);
        }
        scene.Tick(kFrame);
    };
    for (int i = 0; i < 3; ++i)
        frame();  // warm the pools
    const long long before = bench::allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    Report(state, frames, frames * count, bench::allocations.load() - before);
    if (scene.System<engine::Tweens>().runningCount() != 0) state.SkipWithError("not finished");
}
BENCHMARK(BM_CreateAndFinish)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
