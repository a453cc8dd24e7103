// One committed write to the player's store: a coin is stored each time one is gained, so
// this is paid many times per level.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/store/SqliteStore.h"

namespace {

// A store in a fresh temporary folder, removed afterwards.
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

void BM_CommittedIntWrite(benchmark::State& state) {
    BenchStore b;
    if (!b.store) return state.SkipWithError(b.error_.c_str());
    int coins = 0;
    for (auto _ : state)
        b.store->SetInt("coin", ++coins);
    if (b.store->unsavedCount() != 0) state.SkipWithError("writes failed");
}
BENCHMARK(BM_CommittedIntWrite)->Unit(benchmark::kMicrosecond);

// The longest text the game writes often: the owned items after a purchase.
void BM_CommittedItemListWrite(benchmark::State& state) {
    BenchStore b;
    if (!b.store) return state.SkipWithError(b.error_.c_str());
    std::string items;
    for (int uid = 0; uid < 30; ++uid) {
        if (uid) items += ',';
        items += std::to_string(uid);
        items += uid % 2 ? "-1" : "-0";
    }
    // A different text each time, as each purchase stores a new list.
    std::string lists[2] = {items + ",30-0", items + ",31-1"};
    int n = 0;
    for (auto _ : state)
        b.store->SetText("items", lists[++n & 1]);
    if (b.store->unsavedCount() != 0) state.SkipWithError("writes failed");
}
BENCHMARK(BM_CommittedItemListWrite)->Unit(benchmark::kMicrosecond);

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
