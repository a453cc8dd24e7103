// Writes the characters' animation clips: animgen [RESOURCES_DIR] (default "resources").
#include <cstdio>
#include <filesystem>
#include <string>

#include "Clips.h"
#include "common/FolderArgument.h"

namespace {

constexpr const char* kUsage =
    "usage: animgen [RESOURCES_DIR]\n"
    "Writes the characters' animation clips to RESOURCES_DIR/Animations/Character.glb\n"
    "(default resources).\n";

}  // namespace

int main(int argc, char** argv) {
    const tools::FolderArgument args =
        tools::ReadFolderArgument(argc, argv, 1, "animgen", "resources", kUsage);
    // A value of zero or more means the arguments already settled the run and is the exit code; a
    // negative one means carry on.
    if (args.exitNow >= 0) return args.exitNow;
    const std::filesystem::path root = args.folder;
    std::filesystem::path dir = root / "Animations";
    std::error_code ec;
    // With ec given, a failure is stored there instead of thrown, and a folder that already exists
    // is no error.
    std::filesystem::create_directories(dir, ec);
    std::string error;
    std::string file = (dir / "Character.glb").string();
    // ec is tested first, so nothing is written when the folder could not be made.
    if (ec || !WriteClips(file, CharacterClips(), error)) {
        std::fprintf(stderr, "animgen: %s\n", ec ? ec.message().c_str() : error.c_str());
        return 1;
    }
    std::printf("animgen: wrote %s\n", file.c_str());
    return 0;
}
