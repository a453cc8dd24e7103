#pragma once
// The tests run every benchmark once, briefly, so none stops building or running unseen
// (RAILLEAP_BENCH_SMOKE set, as bench/CMakeLists.txt does): the run lengths a benchmark
// fixes for itself shrink to a single short pass. Measure without it.

#include <cstdlib>

namespace bench {

inline bool Smoke() {
    static const bool on = std::getenv("RAILLEAP_BENCH_SMOKE") != nullptr;
    return on;
}
// Iterations, repetitions and warm-up frames: one of each in a smoke run.
inline int Runs(int n) {
    return Smoke() ? 1 : n;
}
// Seconds of measuring: a millisecond in a smoke run.
inline double MinTime(double seconds) {
    return Smoke() ? 0.001 : seconds;
}

}  // namespace bench
