/*
 * Drives a Scene through HeadlessHost at 60 frames a second and checks the frame count, the clock
 * and the times passed to beforeFrame, including a run stopped from inside that callback.
 */
#include <gtest/gtest.h>

#include "engine/core/HeadlessHost.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <memory>
#include <vector>

namespace {

TEST(HeadlessHostTest, RunsTheFramesThatFitInTheSeconds) {
    struct Case {
        double seconds;
        long long frames;
    };
    // Partial frames are dropped: 2.99 s is 179.4 frames, so 179 run. Negative times run none, and
    // 1.0 / 60.0 must still give one frame in spite of rounding.
    const Case cases[] = {{0.0, 0}, {-3.0, 0}, {0.5, 30}, {1.0, 60}, {1.0 / 60.0, 1}, {2.99, 179}};
    for (const Case& c : cases) {
        engine::Scene scene;
        engine::HeadlessHost host(scene);
        EXPECT_EQ(host.RunSeconds(c.seconds), c.frames) << c.seconds;
        EXPECT_EQ(scene.clock().frameCount, c.frames);
    }
}

TEST(HeadlessHostTest, AHugeTimeRunsUntilStoppedInsteadOfOverflowing) {
    engine::Scene scene;
    engine::HeadlessHost host(scene);
    host.beforeFrame = [&](long long frame, double) {
        if (frame == 100) host.RequestStop();
    };
    // 1e308 * 60 is beyond the range of a double, so the callback's stop request is what ends the
    // run.
    EXPECT_EQ(host.RunSeconds(1e308), 100);
    EXPECT_NEAR(scene.clock().time, 100.0 / 60.0, 1e-9);
}

TEST(HeadlessHostTest, FrameTimesComeFromItsOwnSceneWhenAnotherIsMade) {
    engine::Scene scene;
    engine::HeadlessHost host(scene);
    std::vector<double> times;
    std::unique_ptr<engine::Scene> other;
    host.beforeFrame = [&](long long frame, double time) {
        times.push_back(time);
        if (frame == 2) other = std::make_unique<engine::Scene>();
    };
    EXPECT_EQ(host.RunFrames(5), 5);
    ASSERT_EQ(times.size(), 5u);
    for (size_t i = 0; i < times.size(); ++i)
        EXPECT_NEAR(times[i], (i + 1) / 60.0, 1e-9) << i;
    EXPECT_EQ(scene.clock().frameCount, 5);
    EXPECT_EQ(other->clock().frameCount, 0);
}

}  // namespace
