#include "app/ResourceWarmup.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <optional>

#include "engine/assets/Resources.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using engine::AssetKind;
using engine::Resources;

void Read(const std::string& path, const std::string& extension) {
    // Scenes are left to their loader.
    const std::optional<AssetKind> kind = Resources::FileKind(path, extension);
    if (!kind) return;
    switch (*kind) {
        case AssetKind::Template:
            Resources::LoadTemplate(path);
            break;
        case AssetKind::Material:
            Resources::LoadMaterial(path);
            break;
        case AssetKind::Sprite:
            Resources::LoadSprite(path);
            break;
        case AssetKind::AudioClip:
            Resources::LoadAudioClip(path);
            break;
        case AssetKind::Text:
            Resources::LoadText(path);
            break;
        case AssetKind::Scene:
            break;
    }
}

}  // namespace

ResourceWarmup::ResourceWarmup() {
    const fs::path root = Resources::Root();
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const fs::path relative = it->path().lexically_relative(root);
        std::string path = (relative.parent_path() / relative.stem()).generic_string();
        if (!Resources::IsValidPath(path)) continue;
        _items.push_back({std::move(path), relative.extension().string()});
    }
    // Sorted, so the folders of what others refer to (Audio, Canvas, Materials, Models) come
    // before the templates that refer to them, and a run reads in the same order.
    std::sort(_items.begin(), _items.end(),
              [](const Item& a, const Item& b) { return a.path < b.path; });
}

bool ResourceWarmup::Step(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    do {
        if (_next >= _items.size()) return false;
        const Item& item = _items[_next++];
        try {
            Read(item.path, item.extension);
        } catch (const std::exception&) {
            // The scene's load reads it again and says what is wrong.
        }
    } while (std::chrono::steady_clock::now() < until);
    return _next < _items.size();
}

}  // namespace app
