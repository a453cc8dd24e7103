/*
 * Tests the command that prints a template or scene as text, through its exit code and its two
 * output streams. The tests call it in-process through Dump, and one more runs the built program
 * where native tests are enabled. The resource root is shared by the process, so the in-process
 * tests set it back to empty when they finish.
 */
#include "app/DumpCommand.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/AssetProbe.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int code;
    std::string out, err;
};

// Catches both streams in strings, so a test can check the tree and the error text apart.
Outcome Dump(const std::string& path, const std::string& root) {
    std::ostringstream out, err;
    int code = app::DumpCommand::Run(path, root, out, err);
    return {code, out.str(), err.str()};
}

TEST(DumpCommandTest, DumpOfADumpIsTheSameTreeForTemplatesAndScenes) {
    // The process id keeps test programs running at the same time out of each other's folder; the
    // removal below clears what an earlier run with the same id may have left.
    fs::path scratch = fs::temp_directory_path() / ("railleap_dump_" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::copy(asset_test::FixtureRoot(), scratch, fs::copy_options::recursive);
    for (const char* path : {"Prefabs/Levels/Level12", "Prefabs/Scene"}) {
        SCOPED_TRACE(path);
        Outcome first = Dump(path, scratch.string());
        ASSERT_EQ(first.code, 0) << first.err;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the second dump reads it. The second pass overwrites the first one's file.
        std::ofstream(scratch / "Again.json") << first.out;
        Outcome second = Dump("Again", scratch.string());
        ASSERT_EQ(second.code, 0) << second.err;
        // Compares the text exactly, so a lost field or a changed order fails as well as a wrong
        // value.
        EXPECT_EQ(second.out, first.out);
    }
    engine::Resources::SetRoot({});
    fs::remove_all(scratch);
}

TEST(DumpCommandTest, MissingOrMalformedPathsFailWithAReason) {
    Outcome missing = Dump("Prefabs/Nope", asset_test::FixtureRoot());
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.out.empty());
    EXPECT_NE(missing.err.find("Prefabs/Nope"), std::string::npos);
    EXPECT_EQ(Dump("Materials/Red", asset_test::FixtureRoot()).code, 1);  // not a tree
    // A path that climbs out with .. gets code 1 like other bad paths, while a root that does not
    // exist gets code 2 below.
    EXPECT_EQ(Dump("../root/Prefabs/UI/X", asset_test::FixtureRoot()).code, 1);
    EXPECT_EQ(Dump("Prefabs/UI/X", asset_test::FixtureRoot() + "/nowhere").code, 2);
    engine::Resources::SetRoot({});
}

#if RAILLEAP_NATIVE_TESTS  // starts the game as another program
// The command line reaches the dump before any game runs.
TEST(DumpCommandTest, TheProgramPrintsATemplate) {
    std::string command = std::string(RAILLEAP_BINARY) + " --headless --resources " +
                          asset_test::FixtureRoot() + " --dump Prefabs/Player/Player 2>&1";
    // The command sends the error stream into the same pipe, so a failed run's message appears in
    // the test output.
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string out;
    std::array<char, 512> buf;
    // A count of zero ends the loop, at the end of the output or on a read error.
    while (size_t n = fread(buf.data(), 1, buf.size(), pipe))
        out.append(buf.data(), n);
    int status = pclose(pipe);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("\"name\": \"HatPlace\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"position\": [0.0, 1.5, 0.0]"), std::string::npos) << out;
}
#endif

}  // namespace
