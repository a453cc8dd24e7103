/*
 * Turns the engine's empty load results into exceptions, so callers get a loaded asset or none of
 * the code after the call runs. Single assets go through Require and whole folders through
 * RequireFolder; the public functions differ in asset type, path and error text.
 */
#include "game/data/ResourceLoader.h"

namespace game {
namespace {

// Takes the message from the caller because audio clips word theirs differently. The null test
// comes before wrapping, so the returned Asset holds a non-null pointer.
template <class T>
engine::Asset<T> Require(const std::string& path, std::shared_ptr<const T> asset,
                         const std::string& message) {
    if (!asset)
        throw engine::FileNotFoundError(path, engine::AssetKindName(engine::AssetTraits<T>::kind),
                                        message);
    return engine::Asset<T>(path, std::move(asset));
}

template <class T>
std::vector<engine::Asset<T>> RequireFolder(std::string_view folder) {
    auto assets = engine::Asset<T>::LoadAll(folder);
    // Tests whether there is a result at all, not whether it holds anything, so an empty folder
    // passes.
    if (!assets)
        throw engine::FileNotFoundError(std::string(folder), "folder",
                                        std::string(ResourceLoader::NoFileMessage));
    return std::move(*assets);
}

}  // namespace

// LevelPath(3) gives "Prefabs/Levels/Level3"; the number is neither padded nor checked.
std::string ResourceLoader::LevelPath(int templateNumber) {
    return std::string(LevelPathPrefix) + std::to_string(templateNumber);
}

engine::Asset<engine::GameObject> ResourceLoader::LoadPrefab(const std::string& path) {
    return Require(path, engine::Resources::LoadTemplate(path), std::string(NoFileMessage));
}

std::vector<engine::Asset<engine::Sprite>> ResourceLoader::LoadFlagIcons() {
    return RequireFolder<engine::Sprite>(FlagIconsFolder);
}

std::vector<engine::Asset<engine::GameObject>> ResourceLoader::LoadHatObjects() {
    return RequireFolder<engine::GameObject>(HatsFolder);
}

engine::Asset<engine::Material> ResourceLoader::LoadMaterial(const std::string& path) {
    return Require(path, engine::Resources::LoadMaterial(path), std::string(NoFileMessage));
}

engine::Asset<engine::AudioClip> ResourceLoader::LoadAudioClip(const std::string& path) {
    return Require(path, engine::Resources::LoadAudioClip(path), path + std::string(NoFileMessage));
}

}  // namespace game
