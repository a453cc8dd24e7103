#include <gtest/gtest.h>

#include "engine/core/HeadlessHost.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {

TEST(HeadlessHostTest, RunsTheFramesThatFitInTheSeconds) {
    struct Case {
        double seconds;
        long long frames;
    };
    const Case cases[] = {{0.0, 0}, {-3.0, 0}, {0.5, 30}, {1.0, 60}, {1.0 / 60.0, 1}, {2.99, 179}};
    for (const Case& c : cases) {
        engine::Scene scene;
        engine::HeadlessHost host(scene);
        EXPECT_EQ(host.RunSeconds(c.seconds), c.frames) << c.seconds;
        EXPECT_EQ(engine::Time::frameCount, c.frames);
    }
}

TEST(HeadlessHostTest, AHugeTimeRunsUntilStoppedInsteadOfOverflowing) {
    engine::Scene scene;
    engine::HeadlessHost host(scene);
    host.beforeFrame = [&](long long frame, double) {
        if (frame == 100) host.RequestStop();
    };
    EXPECT_EQ(host.RunSeconds(1e308), 100);
    EXPECT_NEAR(engine::Time::time, 100.0 / 60.0, 1e-9);
}

}  // namespace
