/*
 * Runs the interface art generator in its icon mode into a temporary folder and compares the PNG
 * files it writes with those committed under web.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/GeneratedFiles.h"

#if RAILLEAP_NATIVE_TESTS  // starts the generator as a program
// The page's home-screen icons are the interface art generator's, as committed.
namespace {

namespace fs = std::filesystem;

TEST(AppIcons, CommittedIconsAreWhatTheGeneratorDrawsNow) {
    const fs::path out = fs::temp_directory_path() / ("uiart-icons-" + std::to_string(::getpid()));
    fs::remove_all(out);
    fs::create_directories(out);
    const std::string cmd =
        std::string(RAILLEAP_UIART) + " --app-icons " + out.string() + " >/dev/null";
    const int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
    // The files are read into memory here, so the folder can go before the comparison.
    auto written = testing_support::FilesUnder(out, ".png");
    fs::remove_all(out);
    auto committed = testing_support::FilesUnder(fs::path(RAILLEAP_SOURCE_DIR) / "web", ".png");
    // Fixes the number as well, so an icon missing from both sides still fails.
    EXPECT_EQ(written.size(), 2u);
    testing_support::ExpectCommittedAsWritten(written, committed, "uiart --app-icons web");
}

}  // namespace
#endif
