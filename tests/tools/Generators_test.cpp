#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/GeneratedFiles.h"
#include "support/ProgramRun.h"

#if RAILLEAP_NATIVE_TESTS  // starts the generators as programs
// The generators as programs: what they write is what is committed, and asking for help
// or giving a wrong option writes nothing.
namespace {

namespace fs = std::filesystem;

class GeneratorProgram : public testing_support::ProgramTest {
  protected:
    GeneratorProgram() : ProgramTest("generators") {}
    // Runs the program with the scratch folder as its working folder.
    Run InDir(const std::string& binary, const std::string& args) {
        return RunProgram("cd " + dir.string() + " && ", binary, args);
    }
};

TEST_F(GeneratorProgram, TheCommittedArtAndClipsAreWhatTheGeneratorsWriteNow) {
    struct Case {
        const char* binary;
        const char* into;       // the folder given to the generator, under the scratch folder
        const char* read;       // where its files land, under that folder
        const char* committed;  // the same files in the source tree
        const char* ext;
        const char* rerun;
    };
    const std::vector<Case> cases = {
        {RAILLEAP_UIART, "Canvas", "", "resources/Canvas", ".png", "uiart resources/Canvas"},
        {RAILLEAP_ANIMGEN, "resources", "Animations", "resources/Animations", ".glb",
         "animgen resources"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.binary);
        const fs::path out = dir / c.into;
        const Run r = RunProgram("", c.binary, out.string());
        ASSERT_EQ(r.status, 0) << r.errors;
        testing_support::ExpectCommittedAsWritten(
            testing_support::FilesUnder(out / c.read, c.ext, true),
            testing_support::FilesUnder(fs::path(RAILLEAP_SOURCE_DIR) / c.committed, c.ext, true),
            c.rerun);
    }
}

TEST_F(GeneratorProgram, HelpIsPrintedAndAWrongOptionRefusedWithoutWritingAFolder) {
    for (const char* binary :
         {RAILLEAP_SOUNDGEN, RAILLEAP_ANIMGEN, RAILLEAP_ARTGEN, RAILLEAP_UIART}) {
        SCOPED_TRACE(binary);
        const Run help = InDir(binary, "--help");
        EXPECT_EQ(help.status, 0) << help.errors;
        EXPECT_NE(help.out.find("usage:"), std::string::npos) << help.out;
        const Run wrong = InDir(binary, "--louder");
        EXPECT_EQ(wrong.status, 2);
        EXPECT_NE(wrong.errors.find("usage:"), std::string::npos) << wrong.errors;
        for (const auto& e : fs::directory_iterator(dir))
            EXPECT_FALSE(e.is_directory()) << e.path() << " was written";
    }
}

}  // namespace
#endif
