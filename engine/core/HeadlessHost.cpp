#include "engine/core/HeadlessHost.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

long long HeadlessHost::RunFrames(long long maxFrames) {
    long long ran = 0;
    while (!_stop && (maxFrames < 0 || ran < maxFrames)) {
        if (beforeFrame) beforeFrame(_frame, _scene.clock().time + kFrameTime);
        if (_stop) break;
        _scene.Tick(kFrameTime);
        ++_frame;
        ++ran;
    }
    return ran;
}

long long HeadlessHost::RunSeconds(double seconds) {
    if (!(seconds > 0.0)) return 0;  // also NaN
    const double frames = std::floor(seconds * 60.0 + 1e-6);
    // Beyond what a long long counts, run until stopped rather than overflow.
    if (frames >= kMaxFrames) return RunFrames(-1);
    return RunFrames(static_cast<long long>(frames));
}

}  // namespace engine
