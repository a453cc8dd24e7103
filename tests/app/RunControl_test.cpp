/*
 * The stop request and its signal belong to the whole process, so each test resets them before and
 * after; otherwise one test's stop would show up in the next.
 */
#include "app/RunControl.h"

#include <gtest/gtest.h>

#include <csignal>

namespace app {
namespace {

TEST(RunControlTest, AStopAskedFromInsideKeepsTheRunsOwnStatus) {
    RunControl::Reset();
    EXPECT_FALSE(RunControl::stopRequested());
    RunControl::RequestStop();
    EXPECT_TRUE(RunControl::stopRequested());
    // 0 means that no signal was involved, so the run's own status 1 passes through unchanged.
    EXPECT_EQ(RunControl::stopSignal(), 0);
    EXPECT_EQ(RunControl::ExitStatus(1), 1);
    RunControl::Reset();
    EXPECT_FALSE(RunControl::stopRequested());
}

TEST(RunControlTest, ASignalAsksForAStopAndGivesItsConventionalStatus) {
    RunControl::Reset();
    RunControl::InstallSignalHandlers();
    std::raise(SIGTERM);  // handled: the test process goes on
    RunControl::RemoveSignalHandlers();
    EXPECT_TRUE(RunControl::stopRequested());
    EXPECT_EQ(RunControl::stopSignal(), SIGTERM);
    // 128 plus the signal number: SIGTERM is 15, giving 143 in place of the run's own 0.
    EXPECT_EQ(RunControl::ExitStatus(0), 143);
    RunControl::Reset();
    EXPECT_EQ(RunControl::ExitStatus(0), 0);
}

}  // namespace
}  // namespace app
