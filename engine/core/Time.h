#pragma once

namespace engine {

// A scene's frame clock, owned by the scene and written by it at the start of each frame.
// Code reads it through its scene: `scene.clock().time`.
struct Time {
    float deltaTime = 0.0f;    // seconds since the last frame
    double time = 0.0;         // seconds since the scene started
    long long frameCount = 0;  // frames run so far
    static constexpr float fixedDeltaTime = 0.02f;
    static constexpr float maximumDeltaTime = 1.0f / 3.0f;

    // Whether `elapsed` seconds reach a wait of `duration`. Frame times are sums of float
    // steps, so a wait of exactly k frames may come out a hair short; a microsecond of
    // tolerance keeps "the first frame whose elapsed time reaches d" exact.
    static bool Reached(double elapsed, double duration) { return elapsed >= duration - 1e-6; }
};

}  // namespace engine
