// One committed write to the player's store: a coin is stored each time one is gained, so
// this is paid many times per level. Besides the mean cost, the spread matters: a write
// that now and then stalls the frame is a dropped frame, so the latency benchmark times
// every write and reports its percentiles.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Smoke.h"
#include "engine/store/SqliteStore.h"

namespace {

// A store in a fresh folder on disk (not a memory file system, whose syncs cost nothing),
// removed afterwards.
class BenchStore {
  public:
    BenchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "railleap-bench-XXXXXX");
        if (::mkdtemp(pattern.data())) _dir = pattern;
        std::string error;
        store = engine::SqliteStore::Open((_dir / "prefs.sqlite").string(), error);
        if (!store) error_ = error;
    }
    ~BenchStore() {
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    std::unique_ptr<engine::SqliteStore> store;
    std::string error_;

  private:
    std::filesystem::path _dir;
};

// The owned items after a purchase: the longest text the game writes often.
std::string ItemList(int extra) {
    std::string items;
    for (int uid = 0; uid < 30; ++uid) {
        if (uid) items += ',';
        items += std::to_string(uid);
        items += uid % 2 ? "-1" : "-0";
    }
    return items + "," + std::to_string(30 + extra) + "-0";
}

void BM_CommittedIntWrite(benchmark::State& state) {
    BenchStore b;
    if (!b.store) return state.SkipWithError(b.error_.c_str());
    int coins = 0;
    for (auto _ : state)
        b.store->SetInt("coin", ++coins);
    if (b.store->unsavedCount() != 0) state.SkipWithError("writes failed");
}
BENCHMARK(BM_CommittedIntWrite)->Unit(benchmark::kMicrosecond);

void BM_CommittedItemListWrite(benchmark::State& state) {
    BenchStore b;
    if (!b.store) return state.SkipWithError(b.error_.c_str());
    // A different text each time, as each purchase stores a new list.
    std::string lists[2] = {ItemList(0), ItemList(1)};
    int n = 0;
    for (auto _ : state)
        b.store->SetText("items", lists[++n & 1]);
    if (b.store->unsavedCount() != 0) state.SkipWithError("writes failed");
}
BENCHMARK(BM_CommittedItemListWrite)->Unit(benchmark::kMicrosecond);

// The thread's context switches so far: a write that slept waited on something of the
// store's; one that was switched out while it could run lost its core to another program.
struct Switches {
    long slept = 0;
    long preempted = 0;
    static Switches Now() {
        Switches s;
#ifdef RUSAGE_THREAD
        rusage usage{};
        if (getrusage(RUSAGE_THREAD, &usage) == 0) {
            s.slept = usage.ru_nvcsw;
            s.preempted = usage.ru_nivcsw;
        }
#endif
        return s;
    }
};

// 10,000 writes into a fresh store, as a long session makes them (coins with now and then
// an item list, in bursts), each timed on its own. The counters are microseconds per write: the
// median, the 99th and 99.9th percentiles and the slowest. A frame has 16,667 of them.
// On a shared machine the slowest writes are mostly ones whose thread the scheduler gave
// to another program, so the writes that slept (waited for a lock or the disk) and those
// that were preempted are counted, with the slowest write that neither slept nor was
// preempted.
void BM_WriteLatency(benchmark::State& state) {
    constexpr int kWrites = 10'000;
    const std::string lists[2] = {ItemList(0), ItemList(1)};
    std::vector<double> micros;
    micros.reserve(kWrites);
    double slowestUndisturbed = 0;
    int slept = 0, preempted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        micros.clear();
        auto b = std::make_unique<BenchStore>();
        if (!b->store) return state.SkipWithError(b->error_.c_str());
        state.ResumeTiming();
        for (int i = 0; i < kWrites; ++i) {
            // A pause between bursts, untimed, as between levels: the log gets folded in
            // and started over, as it does in play.
            if (i % 1000 == 999) {
                state.PauseTiming();
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                state.ResumeTiming();
            }
            const Switches before = Switches::Now();
            const auto begin = std::chrono::steady_clock::now();
            if (i % 20 == 19)
                b->store->SetText("items", lists[i & 1]);
            else
                b->store->SetInt("coin", i);
            const auto end = std::chrono::steady_clock::now();
            const Switches after = Switches::Now();
            const double us = std::chrono::duration<double, std::micro>(end - begin).count();
            micros.push_back(us);
            const bool sleptHere = after.slept != before.slept;
            const bool preemptedHere = after.preempted != before.preempted;
            slept += sleptHere;
            preempted += preemptedHere;
            if (!sleptHere && !preemptedHere) slowestUndisturbed = std::max(slowestUndisturbed, us);
        }
        state.PauseTiming();
        if (b->store->unsavedCount() != 0) return state.SkipWithError("writes failed");
        b.reset();  // closing (and its last checkpoint) is not a write of the frame
        state.ResumeTiming();
    }
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) {
        return micros[std::min(micros.size() - 1, static_cast<size_t>(q * micros.size()))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = micros.back();
    state.counters["slept"] = slept;
    state.counters["preempted"] = preempted;
    state.counters["max_undisturbed_us"] = slowestUndisturbed;
}
BENCHMARK(BM_WriteLatency)
    ->Iterations(bench::Runs(1))
    ->Repetitions(bench::Runs(5))
    ->Unit(benchmark::kMillisecond);

void BM_Read(benchmark::State& state) {
    BenchStore b;
    if (!b.store) return state.SkipWithError(b.error_.c_str());
    b.store->SetInt("level", 3);
    for (auto _ : state)
        benchmark::DoNotOptimize(b.store->GetInt("level"));
}
BENCHMARK(BM_Read)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
