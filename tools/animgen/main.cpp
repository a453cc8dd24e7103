// Writes the characters' animation clips: animgen [RESOURCES_DIR] (default "resources").
#include <cstdio>
#include <filesystem>
#include <string>

#include "Clips.h"

int main(int argc, char** argv) {
    std::filesystem::path root = argc > 1 ? argv[1] : "resources";
    std::filesystem::path dir = root / "Animations";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string error;
    std::string file = (dir / "Character.glb").string();
    // A directory error short-circuits the test, so WriteClips is not called; error is still empty
    // then, which is why the message below prefers ec. Otherwise the text comes from the string
    // handed to WriteClips.
    if (ec || !WriteClips(file, CharacterClips(), error)) {
        std::fprintf(stderr, "animgen: %s\n", ec ? ec.message().c_str() : error.c_str());
        return 1;
    }
    std::printf("animgen: wrote %s\n", file.c_str());
    return 0;
}
