// Writes every model of the game as a glTF binary file, so that an artist's model can
// replace any of them under the same name.
//
//   artgen [resources]      writes resources/Models/*.glb

#include <cstdio>
#include <filesystem>

#include "GlbWriter.h"
#include "Models.h"
#include "common/FolderArgument.h"

namespace {

constexpr const char* kUsage =
    "usage: artgen [RESOURCES_DIR]\n"
    "Writes every model of the game as a glTF binary file in RESOURCES_DIR/Models\n"
    "(default resources).\n";

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const tools::FolderArgument args =
        tools::ReadFolderArgument(argc, argv, 1, "artgen", "resources", kUsage);
    if (args.exitNow >= 0) return args.exitNow;
    const fs::path root = args.folder;
    const fs::path folder = root / "Models";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "artgen: cannot create %s: %s\n", folder.string().c_str(),
                     ec.message().c_str());
        return 1;
    }
    bool ok = true;
    std::vector<artgen::Model> models = artgen::AllModels();
    for (artgen::Model& hat : artgen::Hats())
        models.push_back(std::move(hat));
    for (const artgen::Model& model : models) {
        const fs::path file = folder / (model.fileName + ".glb");
        ok = artgen::WriteGlb(model, file.string()) && ok;
        std::printf("%s\n", file.string().c_str());
    }
    return ok ? 0 : 1;
}
