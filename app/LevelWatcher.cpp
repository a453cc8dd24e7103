#include "app/LevelWatcher.h"

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "engine/assets/LoadError.h"
#include "engine/assets/Resources.h"
#include "game/core/LevelTemplate.h"
#include "game/data/ResourceLoader.h"

namespace app {
namespace {

// What a template's file holds now, as a fingerprint; none when it cannot be read. The
// bytes are compared rather than the file's time, which some file systems keep only to the
// second or not at all.
std::optional<size_t> Fingerprint(int templateNumber) {
    const std::string path = game::ResourceLoader::LevelPath(templateNumber);
    auto file = engine::Resources::Locate(path, ".json");
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::hash<std::string>{}(bytes.str());
}

}  // namespace

LevelWatcher::LevelWatcher(int count) : _count(count) {
    for (int t = 1; t <= _count; ++t)
        if (auto print = Fingerprint(t)) _seen[t] = *print;
}

std::vector<std::string> LevelWatcher::Poll() {
    std::vector<std::string> lines;
    for (int t = 1; t <= _count; ++t) {
        auto print = Fingerprint(t);
        if (!print) continue;
        auto seen = _seen.find(t);
        if (seen != _seen.end() && seen->second == *print) continue;
        _seen[t] = *print;
        const std::string path = game::ResourceLoader::LevelPath(t);
        const std::string file = engine::Resources::FileName(path, engine::AssetKind::Template);
        try {
            if (engine::Resources::ReloadTemplate(path, game::LevelTemplate::Fault))
                lines.push_back(file + " read again: it plays from the next level set-up");
        } catch (const engine::LoadError& e) {
            lines.push_back(std::string(e.what()) + "; the level keeps its previous template");
        }
    }
    return lines;
}

}  // namespace app
