// Many siblings: a template and a scene whose one parent holds N same-named children, each
// referring by path to the next ("Queue/Person[i]"), loaded and dumped. Time must grow
// linearly in N; the complexity lines at the end of each group report the fit.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "Smoke.h"
#include "engine/assets/ObjectWriter.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"

namespace bench {

struct Link : engine::Behaviour {
    engine::Ref<engine::GameObject> next;
    static void Describe(engine::SchemaBuilder<Link>& s) { s.Field<&Link::next>("next"); }
};
RAILLEAP_COMPONENT(Link);

}  // namespace bench

namespace {

namespace fs = std::filesystem;

// The largest queue; a smoke run stops at the second size, as a fit needs two.
const int kLargest = bench::Smoke() ? 10000 : 100000;

// The queue object with n children; prefix is the path of the queue in its file.
std::string Queue(int n, const std::string& prefix) {
    std::string text = R"({"name": "Queue", "children": [)";
    for (int i = 0; i < n; ++i) {
        if (i) text += ",\n";
        text += R"({"name": "Person", "components": [{"type": "Link", "next": ")" + prefix +
                "Person[" + std::to_string((i + 1) % n) + R"(]"}]})";
    }
    return text + "]}";
}

fs::path ScratchRoot() {
    static const fs::path root = [] {
        fs::path p =
            fs::temp_directory_path() / ("railleap_assets_bench_" + std::to_string(getpid()));
        fs::create_directories(p);
        return p;
    }();
    return root;
}

void BM_TemplateSiblings(benchmark::State& state) {
    int n = int(state.range(0));
    std::string name = "Siblings" + std::to_string(n);
    std::ofstream(ScratchRoot() / (name + ".json"))
        << R"({"name": "Level", "children": [)" << Queue(n, "Queue/") << "]}";
    engine::Resources::SetRoot(ScratchRoot());
    for (auto _ : state) {
        auto tree = engine::Resources::LoadTemplate(name);
        benchmark::DoNotOptimize(tree.get());
        state.PauseTiming();
        tree.reset();
        engine::Resources::ClearCache();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_TemplateSiblings)
    ->RangeMultiplier(10)
    ->Range(1000, kLargest)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The dump of the loaded template: every reference written back as a path.
void BM_DumpSiblings(benchmark::State& state) {
    int n = int(state.range(0));
    std::string name = "Dump" + std::to_string(n);
    std::ofstream(ScratchRoot() / (name + ".json"))
        << R"({"name": "Level", "children": [)" << Queue(n, "Queue/") << "]}";
    engine::Resources::SetRoot(ScratchRoot());
    auto tree = engine::Resources::LoadTemplate(name);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::ObjectWriter::WriteTemplate(*tree));
    state.SetComplexityN(n);
}
BENCHMARK(BM_DumpSiblings)
    ->RangeMultiplier(10)
    ->Range(1000, kLargest)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The same queue as a scene's root, placed and woken in a live scene.
void BM_SceneSiblings(benchmark::State& state) {
    int n = int(state.range(0));
    std::string text = R"({"roots": [)" + Queue(n, "Queue/") + "]}";
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<engine::Scene>();
        state.ResumeTiming();
        auto roots = engine::SceneLoader::LoadText(*scene, text, "Siblings.json");
        benchmark::DoNotOptimize(roots.data());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_SceneSiblings)
    ->RangeMultiplier(10)
    ->Range(1000, kLargest)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(ScratchRoot(), ec);
    return 0;
}
