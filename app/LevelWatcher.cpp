#include "app/LevelWatcher.h"

#include "engine/assets/LoadError.h"
#include "engine/assets/Resources.h"
#include "game/core/LevelTemplate.h"
#include "game/data/ResourceLoader.h"

namespace app {
namespace {

std::optional<std::filesystem::file_time_type> ModifiedAt(int templateNumber) {
    const std::string path = game::ResourceLoader::LevelPath(templateNumber);
    auto file = engine::Resources::Locate(path, ".json");
    if (!file) return std::nullopt;
    std::error_code ec;
    auto at = std::filesystem::last_write_time(*file, ec);
    if (ec) return std::nullopt;
    return at;
}

}  // namespace

LevelWatcher::LevelWatcher(int count) : _count(count) {
    for (int t = 1; t <= _count; ++t)
        if (auto at = ModifiedAt(t)) _seen[t] = *at;
}

std::vector<std::string> LevelWatcher::Poll() {
    std::vector<std::string> lines;
    for (int t = 1; t <= _count; ++t) {
        auto at = ModifiedAt(t);
        if (!at) continue;
        auto seen = _seen.find(t);
        if (seen != _seen.end() && seen->second == *at) continue;
        _seen[t] = *at;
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
