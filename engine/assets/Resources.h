#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AudioClip.h"
#include "engine/assets/Material.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/GameObject.h"

namespace engine {

// What a resource path can name. JSON files hold templates, scenes and materials (told
// apart by their top-level keys); pictures are .png, sound clips .wav or .ogg, texts .txt.
enum class AssetKind { Template, Scene, Material, Sprite, AudioClip, Text };

const char* AssetKindName(AssetKind kind);  // "template", "sound clip"...

// The packaged resources: one root folder, lookup by resource path and kind, and a cache.
//
// A resource path is relative, "/"-separated and without extension ("Prefabs/UI/X"). A path
// that is empty, absolute, has an empty, "." or ".." segment, a backslash or a NUL, or whose
// file resolves (through symlinks) outside the root, is missing like a path with no file.
// So is a file of another kind than the one asked for.
//
// Load functions return nullptr when the resource is missing and throw LoadError when it is
// there but malformed. Loaded assets are cached and shared until the root changes or
// ClearCache; the returned pointers stay valid as long as they are held.
class Resources {
  public:
    // Largest file read; a larger one is a LoadError.
    static constexpr uintmax_t kMaxFileSize = uintmax_t(64) << 20;
    // Longest chain of templates loaded for each other's resource fields (A's field names B,
    // B's names C...); a longer one is a LoadError.
    static constexpr size_t kMaxTemplateChain = 32;

    // Uses dir as the root from now on and empties the cache. Returns false (and keeps the old
    // root) when dir is not a folder. An empty dir goes back to DefaultRoot().
    static bool SetRoot(const std::filesystem::path& dir);
    // The root in use: the one set, else DefaultRoot().
    static std::filesystem::path Root();
    // "resources" beside the executable for an installed game, else the source tree's.
    static std::filesystem::path DefaultRoot();

    static bool IsValidPath(std::string_view path);
    // The file of a resource path with this extension (".png"), when it is inside the root.
    static std::optional<std::filesystem::path> Locate(std::string_view path,
                                                       std::string_view extension);
    // A file that a resource file names relative to its own folder (a model's buffers and
    // pictures): `file` is the naming file's root-relative name ("Models/Crate.gltf"),
    // `relative` a "/"-separated path that may climb with "..". nullopt when it is missing,
    // absolute, has a backslash, a NUL or a scheme ("file:"), or lies outside the root
    // (also through a symlink); `outside` then tells whether it left the root.
    static std::optional<std::filesystem::path> LocateBeside(std::string_view file,
                                                             std::string_view relative,
                                                             bool* outside = nullptr);
    // What a JSON resource holds, without building it; nullopt when there is no JSON file.
    static std::optional<AssetKind> JsonKind(std::string_view path);
    // What the file `path` + `extension` is read as, by the extensions each kind takes (a
    // JSON file by what it holds); nullopt for a file no loader reads.
    static std::optional<AssetKind> FileKind(std::string_view path, std::string_view extension);
    // The bytes of a located file; throws LoadError naming name when it cannot be read or is
    // larger than kMaxFileSize.
    static std::string ReadBytes(const std::filesystem::path& file, const std::string& name);

    // A parentless, scene-less tree, parsed once. Clone it with Instantiate. A LoadError from
    // a file loaded for one of its fields names the chain of files that led there.
    static std::shared_ptr<const GameObject> LoadTemplate(std::string_view path);
    // Reads a template's file again, bypassing the cache: the new tree replaces the cached
    // one for every later load. When the file is now malformed (LoadError), gone (nullptr) or
    // refused by `check` (a LoadError with the reason it returns, when not empty) the cached
    // tree stays as it was. Templates it refers to are not read again.
    using TemplateCheck = std::function<std::string(const GameObject&)>;
    static std::shared_ptr<const GameObject> ReloadTemplate(std::string_view path,
                                                            const TemplateCheck& check = {});
    static std::shared_ptr<const Material> LoadMaterial(std::string_view path);
    static std::shared_ptr<const Sprite> LoadSprite(std::string_view path);
    static std::shared_ptr<const AudioClip> LoadAudioClip(std::string_view path);
    static std::shared_ptr<const TextAsset> LoadText(std::string_view path);

    // The resource paths of every asset of a kind directly in folder, sorted by name; nullopt
    // when the folder is missing (an existing empty folder gives an empty list). Asset<T>::
    // LoadAll loads them.
    static std::optional<std::vector<std::string>> List(std::string_view folder, AssetKind kind);

    // The root-relative file name of a resource for error messages ("Prefabs/UI/X.json").
    static std::string FileName(std::string_view path, AssetKind kind);

    static void ClearCache();

    // Builds a template from a file of another format ("Models/Figure" from Figure.glb). It
    // gets the file's bytes, its resource path and its root-relative name for errors, and
    // throws LoadError on bad data. A template path with no .json file is looked up with
    // each registered extension in turn. Register from a static initialiser.
    using TemplateImporter = std::function<std::unique_ptr<GameObject>(
        const std::string& bytes, const std::string& path, const std::string& file)>;
    static bool RegisterTemplateImporter(std::string extension, TemplateImporter importer);
};

}  // namespace engine
