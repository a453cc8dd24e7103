#include "engine/core/HeadlessHost.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

long long HeadlessHost::RunFrames(long long maxFrames) {
    long long ran = 0;
    while (!_stop && (maxFrames < 0 || ran < maxFrames)) {
        if (beforeFrame) beforeFrame(_frame, Time::time + kFrameTime);
        if (_stop) break;
        _scene.Tick(kFrameTime);
        ++_frame;
        ++ran;
    }
    return ran;
}

long long HeadlessHost::RunSeconds(double seconds) {
    return RunFrames(static_cast<long long>(std::llround(std::floor(seconds * 60.0 + 1e-6))));
}

}  // namespace engine
