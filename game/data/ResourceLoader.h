#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"

namespace game {

// Loads the game's packaged assets by resource path. A missing asset (or one of another kind)
// raises engine::FileNotFoundError with the exact texts below; nothing in the game catches it,
// so the operation that asked stops there.
class ResourceLoader {
  public:
    static constexpr std::string_view NoFileMessage =
        "...no file found - please check the configuration";

    // Every path the game loads. Level templates are LevelPath(n), n from 1.
    static constexpr std::string_view LevelPathPrefix = "Prefabs/Levels/Level";
    static constexpr std::string_view PlayerPath = "Prefabs/Player/Player";
    static constexpr std::string_view FootstepPath = "Prefabs/Player/fPrefab";
    static constexpr std::string_view DeathMarkPath = "Prefabs/UI/X";
    static constexpr std::string_view ConfettiPath = "vfx/ConfettiBlastRainbow";
    static constexpr std::string_view MuteButtonPath = "Prefabs/UI/MuteButton";
    static constexpr std::string_view HapticButtonPath = "Prefabs/UI/HapticButton";
    static constexpr std::string_view LevelCompletedIconPath = "Canvas/levelCompleted";
    static constexpr std::string_view LevelCurrentIconPath = "Canvas/levelCurrent";
    static constexpr std::string_view LevelNextIconPath = "Canvas/levelNext";
    static constexpr std::string_view EnemyNamesPath = "Util/EnemyNames";
    static constexpr std::string_view FlagIconsFolder = "Canvas/Flags";
    static constexpr std::string_view HatsFolder = "Prefabs/Shop/Hats";

    static std::string LevelPath(int templateNumber);

    // The template at path (parsed once, shared; clone it with engine::Instantiate).
    static engine::Asset<engine::GameObject> LoadPrefab(const std::string& path);
    // Every picture under "Canvas/Flags", sorted by name; throws only when the folder is not
    // there at all, an empty folder gives an empty list.
    static std::vector<engine::Asset<engine::Sprite>> LoadFlagIcons();
    // Every template under "Prefabs/Shop/Hats", as LoadFlagIcons.
    static std::vector<engine::Asset<engine::GameObject>> LoadHatObjects();
    static engine::Asset<engine::Material> LoadMaterial(const std::string& path);
    // The error's message is the path followed by NoFileMessage.
    static engine::Asset<engine::AudioClip> LoadAudioClip(const std::string& path);
};

}  // namespace game
